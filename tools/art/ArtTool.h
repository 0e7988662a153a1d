#pragma once
// pq-art: sprites for the game's content (scenes, objects, buttons, panels, icons) rendered
// from JSON descriptions (ArtDescription.h), callable from tests:
//   pq-art render [--out DIR] FILE...   each description to "<name>.png" and each of its
//                                       variants to "<variant name>.png", in DIR (default: the
//                                       description's folder)
//   pq-art check FILE...                reads and checks the descriptions, writes nothing
// Problems go to err, one line each ("<file>: <path>: <what was expected>"); the images
// written go to out. Exit status 0 when every file was fine, 1 when any was not, 2 for a
// malformed command line.
#include <ostream>
#include <string>
#include <vector>

namespace Tools::Art {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Tools::Art
