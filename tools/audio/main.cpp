// pq-audio: WAV sound clips from JSON descriptions.
#include <iostream>
#include <string>
#include <vector>

#include "tools/audio/AudioTool.h"

int main(int argc, char** argv) {
    return Tools::Audio::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
