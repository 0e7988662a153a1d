#include "tools/art/ArtTool.h"

#include <filesystem>
#include <optional>
#include <set>
#include <fstream>

#include "tools/art/ArtDescription.h"
#include "tools/art/ArtRenderer.h"

namespace Tools::Art {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: pq-art render [--out DIR] FILE...\n"
    "       pq-art check FILE...\n";

// Written beside the target, then moved over it, so a crash leaves the old image or the new one.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        error = "cannot move " + temporary.string() + " to " + path.string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

// `written` holds the images this run has made, so two descriptions never write one file.
bool RenderOne(const ArtDescription& d, const fs::path& source, const fs::path& folder, std::set<fs::path>& written,
               std::ostream& out, std::ostream& err) {
    const fs::path path = folder / (d.Name + ".png");
    if (!written.insert(fs::weakly_canonical(path)).second) {
        err << source.string() << ": " << path.string() << " was already written in this run; give the image another name\n";
        return false;
    }
    std::string error;
    const std::vector<uint8_t> png = ArtRenderer::EncodePng(ArtRenderer::Render(d), error);
    if (png.empty() || !WriteFile(path, png, error)) {
        err << path.string() << ": " << error << "\n";
        return false;
    }
    out << "wrote " << path.string() << "\n";
    return true;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || (args[0] != "render" && args[0] != "check")) {
        err << kUsage;
        return 2;
    }
    const bool render = args[0] == "render";
    std::optional<fs::path> outDir;
    std::vector<fs::path> files;
    for (size_t i = 1; i < args.size(); ++i) {
        if (render && args[i] == "--out") {
            if (i + 1 >= args.size()) {
                err << "--out needs a folder\n" << kUsage;
                return 2;
            }
            outDir = args[++i];
        } else if (args[i].starts_with("--")) {
            err << "unknown option " << args[i] << "\n" << kUsage;
            return 2;
        } else {
            files.emplace_back(args[i]);
        }
    }
    if (files.empty()) {
        err << "no description given\n" << kUsage;
        return 2;
    }
    if (outDir) {
        std::error_code ec;
        fs::create_directories(*outDir, ec);
        if (ec) {
            err << "cannot create " << outDir->string() << ": " << ec.message() << "\n";
            return 1;
        }
    }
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
        const fs::path folder = outDir ? *outDir : file.parent_path();
        ok = RenderOne(d, file, folder, written, out, err) && ok;
        for (const Variant& v : d.Variants) ok = RenderOne(d.Applied(v), file, folder, written, out, err) && ok;
    }
    return ok ? 0 : 1;
}

}  // namespace Tools::Art
