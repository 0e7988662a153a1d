/*
 * Checks sound descriptions and, for the render verb, writes a WAV file and a JSON clip that
 * refers to it. Run loads the files one by one and keeps going after a failure, which it remembers
 * for the exit status. RenderOne works out the sound's path below Resources, claims the output
 * name in the set shared across the run, then renders and saves.
 */
#include "tools/audio/AudioTool.h"

#include <filesystem>
#include <optional>
#include <set>

#include "tools/audio/ToneDescription.h"
#include "tools/audio/ToneRenderer.h"
#include "tools/common/CheckedJson.h"

namespace Tools::Audio {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: pq-audio render [--out DIR] FILE...\n"
    "       pq-audio check FILE...\n";

// The folder's path below its innermost ancestor named "Resources", or nullopt.
std::optional<fs::path> BelowResources(const fs::path& folder) {
    const fs::path full = fs::weakly_canonical(fs::absolute(folder));
    std::vector<fs::path> parts(full.begin(), full.end());
    // Searching from the end finds the innermost match: /a/Resources/b/Resources/ui gives "ui".
    // Resources itself gives an empty path, which is still a success, unlike nullopt. Empty parts,
    // as left by a trailing slash, are skipped.
    for (size_t i = parts.size(); i-- > 0;)
        if (parts[i] == "Resources") {
            fs::path rest;
            for (size_t k = i + 1; k < parts.size(); ++k)
                if (!parts[k].empty()) rest /= parts[k];
            return rest;
        }
    return std::nullopt;
}

bool RenderOne(const ToneDescription& d, const fs::path& source, const fs::path& folder,
               std::set<fs::path>& written, std::ostream& out, std::ostream& err) {
    // Checked before the name is claimed or a file written, so this failure leaves nothing behind.
    const std::optional<fs::path> below = BelowResources(folder);
    if (!below) {
        err << source.string() << ": " << folder.string()
            << " is not below a folder named Resources, so the clip cannot name its sound file\n";
        return false;
    }
    const fs::path wav = folder / (d.Name + ".wav");
    const fs::path clip = folder / (d.Name + ".audioclip.json");
    // Tracking the WAV path is enough, since the clip's name comes from the same folder and
    // d.Name.
    if (!written.insert(fs::weakly_canonical(wav)).second) {
        err << source.string() << ": " << wav.string()
            << " was already written in this run; give the sound another name\n";
        return false;
    }
    const std::vector<int16_t> samples = ToneRenderer::Render(d);
    // generic_string puts forward slashes in the clip's path on Windows too.
    const std::string audioPath = (*below / (d.Name + ".wav")).generic_string();
    std::string error;
    // The WAV goes first, so a clip is not written when its sound could not be; if the clip fails,
    // the WAV stays.
    if (!WriteFileAtomically(wav, ToneRenderer::EncodeWav(samples, d.SampleRate), error) ||
        !WriteFileAtomically(clip, ToneRenderer::ClipJson(samples.size(), d.SampleRate, audioPath), error)) {
        err << error << "\n";
        return false;
    }
    out << "wrote " << wav.string() << " and " << clip.string() << "\n";
    return true;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    FileCommand command;
    if (int status = ParseFileCommand(args, {"render"}, {"check"}, kUsage, err, command)) return status;
    bool ok = true;
    std::set<fs::path> written;
    for (const fs::path& file : command.Files) {
        ToneDescription d;
        std::vector<std::string> errors;
        if (!ToneDescription::Load(file, d, errors)) {
            for (const std::string& e : errors) err << e << "\n";
            ok = false;
            continue;
        }
        if (command.Verb != "render") continue;
        ok = RenderOne(d, file, command.OutDir.value_or(file.parent_path()), written, out, err) && ok;
    }
    return ok ? 0 : 1;
}

}  // namespace Tools::Audio
