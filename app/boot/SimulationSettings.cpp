/*
 * Holds the file reading and error wording behind the Load template; a failure comes back as text
 * rather than as an exception from the file checks.
 */
#include "app/boot/SimulationSettings.h"

#include <fstream>
#include <sstream>

namespace App {

bool SimulationSettings::ReadText(const std::filesystem::path& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no such file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // Checked before reading, so an oversized file is never pulled into memory; exactly kMaxBytes
    // still passes.
    if (ec || size > kMaxBytes) {
        error = ec ? "cannot read its size" : "larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (!in) {
        error = "cannot read it";
        return false;
    }
    text = buffer.str();
    return true;
}

std::string SimulationSettings::Failed(const std::filesystem::path& path, const std::string& reason) {
    // Gives, for example, "Simulation/NetworkTime.json: no such file; using the defaults".
    return path.parent_path().filename().string() + "/" + path.filename().string() + ": " + reason +
           "; using the defaults";
}

}  // namespace App
