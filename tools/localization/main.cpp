// pq-localization: language sheets, language files and the language configuration.
#include <string>
#include <vector>

#include "tools/localization/LocalizationTool.h"

int main(int argc, char** argv) { return Tools::Localization::Run(std::vector<std::string>(argv + 1, argv + argc)); }
