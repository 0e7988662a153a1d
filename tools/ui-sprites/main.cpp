// pq-ui-sprites: draws the game's interface sprites and checks the shipped ones.
#include <string>
#include <vector>

#include "tools/ui-sprites/UiSprites.h"

int main(int argc, char** argv) { return Tools::UiSprites::Run(std::vector<std::string>(argv + 1, argv + argc)); }
