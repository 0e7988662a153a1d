/*
 * Runs one verb over a list of files and turns the outcome into an exit status. For validate, each
 * file goes straight to the validator as a prefab; otherwise it is first loaded as a description,
 * and make passes it on to be built, checked and written. A bad file is reported and the loop
 * moves on to the next.
 */
#include "tools/levels/LevelTool.h"

#include <filesystem>
#include <set>

#include "tools/common/CheckedJson.h"
#include "tools/levels/LevelDescription.h"
#include "tools/levels/LevelValidator.h"
#include "tools/levels/LevelWriter.h"

namespace Tools::Levels {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: pq-level make [--out DIR] FILE...\n"
    "       pq-level check FILE...\n"
    "       pq-level validate FILE...\n";

bool Report(const std::vector<std::string>& problems, std::ostream& err) {
    for (const std::string& p : problems) err << p << "\n";
    return problems.empty();
}

bool MakeOne(const LevelDescription& level, const fs::path& source, const fs::path& folder,
             std::set<fs::path>& written, std::ostream& out, std::ostream& err) {
    const fs::path path = folder / (level.Name + ".prefab.json");
    // The path is claimed before the prefab is checked, so a level that fails still holds its
    // name. With one --out folder, a/Level4.level.json and b/Level4.level.json can both lead to
    // Level4.prefab.json, and the second is refused.
    if (!written.insert(fs::weakly_canonical(path)).second) {
        err << source.string() << ": " << path.string()
            << " was already written in this run; give the level another name\n";
        return false;
    }
    const Json prefab = LevelWriter::Write(level);
    // Checked in memory first, so a failing prefab never replaces the file on disk.
    if (!Report(LevelValidator::Check(prefab, path.string()), err)) return false;
    std::string error;
    if (!WriteFileAtomically(path, prefab.dump(1) + "\n", error)) {
        err << error << "\n";
        return false;
    }
    out << "wrote " << path.string() << "\n";
    return true;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    FileCommand command;
    if (int status = ParseFileCommand(args, {"make"}, {"check", "validate"}, kUsage, err, command))
        return status;
    bool ok = true;
    std::set<fs::path> written;
    for (const fs::path& file : command.Files) {
        if (command.Verb == "validate") {
            // The call stands left of && so it still runs once ok is false.
            ok = Report(LevelValidator::CheckFile(file), err) && ok;
            continue;
        }
        LevelDescription level;
        std::vector<std::string> errors;
        if (!LevelDescription::Load(file, level, errors)) {
            Report(errors, err);
            ok = false;
            continue;
        }
        if (command.Verb == "make")
            ok = MakeOne(level, file, command.OutDir.value_or(file.parent_path()), written, out, err) && ok;
    }
    return ok ? 0 : 1;
}

}  // namespace Tools::Levels
