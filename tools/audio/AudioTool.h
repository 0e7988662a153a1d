#pragma once
// pq-audio: the game's sound clips (music, effects, cues) rendered from JSON descriptions
// (ToneDescription.h), callable from tests:
//   pq-audio render [--out DIR] FILE...   each description to "<name>.wav" and its clip asset
//                                         "<name>.audioclip.json" in DIR (default: the
//                                         description's folder), which must lie below a folder
//                                         named "Resources": the clip names its sound file by
//                                         its path below that folder
//   pq-audio check FILE...                reads and checks the descriptions, writes nothing
// Problems go to err, one line each; the files written go to out. Exit status 0 when every file
// was fine, 1 when any was not, 2 for a malformed command line.
#include <ostream>
#include <string>
#include <vector>

namespace Tools::Audio {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Tools::Audio
