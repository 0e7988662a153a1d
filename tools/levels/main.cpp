// pq-level: level prefabs from short descriptions, and their validator.
#include <iostream>
#include <string>
#include <vector>

#include "tools/levels/LevelTool.h"

int main(int argc, char** argv) {
    return Tools::Levels::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
