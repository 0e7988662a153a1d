// pq-art: PNG sprites from JSON descriptions.
#include <iostream>
#include <string>
#include <vector>

#include "tools/art/ArtTool.h"

int main(int argc, char** argv) {
    return Tools::Art::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
