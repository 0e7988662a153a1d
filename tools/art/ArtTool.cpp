/*
 * Checks sprite descriptions and, for the render verb, writes them and their variants as PNG
 * files. Run parses the command line, loads the files one by one and passes the results to
 * RenderOne, which draws, encodes and saves one image. The set of written paths lives in Run and
 * is shared by these calls, so a name clash is caught across input files too.
 */
#include "tools/art/ArtTool.h"

#include <filesystem>
#include <optional>
#include <set>

#include "tools/art/ArtDescription.h"
#include "tools/art/ArtRenderer.h"
#include "tools/common/CheckedJson.h"

namespace Tools::Art {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: pq-art render [--out DIR] FILE...\n"
    "       pq-art check FILE...\n";

// `written` holds the images this run has made, so two descriptions never write one file.
bool RenderOne(const ArtDescription& d, const fs::path& source, const fs::path& folder, std::set<fs::path>& written,
               std::ostream& out, std::ostream& err) {
    const fs::path path = folder / (d.Name + ".png");
    // The canonical form makes two spellings of one path compare equal. The path is claimed before
    // drawing, so it stays taken even if the write fails.
    if (!written.insert(fs::weakly_canonical(path)).second) {
        err << source.string() << ": " << path.string() << " was already written in this run; give the image another name\n";
        return false;
    }
    std::string error;
    const std::vector<uint8_t> png = ArtRenderer::EncodePng(ArtRenderer::Render(d), error);
    if (png.empty() || !Tools::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error)) {
        err << path.string() << ": " << error << "\n";
        return false;
    }
    out << "wrote " << path.string() << "\n";
    return true;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Tools::FileCommand command;
    if (int status = Tools::ParseFileCommand(args, {"render"}, {"check"}, kUsage, err, command)) return status;
    const bool render = command.Verb == "render";
    const std::optional<fs::path>& outDir = command.OutDir;
    const std::vector<fs::path>& files = command.Files;
    bool ok = true;
    std::set<fs::path> written;
    for (const fs::path& file : files) {
        ArtDescription d;
        std::vector<std::string> errors;
        if (!ArtDescription::Load(file, d, errors)) {
            for (const std::string& e : errors) err << e << "\n";
            ok = false;
            continue;
        }
        if (!render) continue;
        // For a bare file name parent_path is empty, and the image goes to the current directory.
        const fs::path folder = outDir ? *outDir : file.parent_path();
        // RenderOne stands left of && so that it still runs after an earlier failure; the other
        // way round, one bad image would stop the rest.
        ok = RenderOne(d, file, folder, written, out, err) && ok;
        for (const Variant& v : d.Variants) ok = RenderOne(d.Applied(v), file, folder, written, out, err) && ok;
    }
    return ok ? 0 : 1;
}

}  // namespace Tools::Art
