#pragma once
// pq-level: the command-line level maker and its validator, callable from tests:
//   pq-level make [--out DIR] FILE...   each level description ("<name>.level.json") to its
//                                       prefab "<name>.prefab.json" in DIR (default: the
//                                       description's folder), then validated
//   pq-level check FILE...              reads and checks the descriptions, writes nothing
//   pq-level validate FILE...           checks level prefabs, however they were written
// Problems go to err, one line each; the files written go to out. Exit status 0 when every file
// was fine, 1 when any was not, 2 for a malformed command line.
#include <ostream>
#include <string>
#include <vector>

namespace Tools::Levels {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Tools::Levels
