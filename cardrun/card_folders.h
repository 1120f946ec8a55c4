// The folder each card of a run writes into, DIR/NAME, NAME the stem of its DRF file's name
// ("SMP1231" for SMP1231.DRF), and the names refused for it, each with a message naming the file:
// a name that names no folder, one this system cannot give a folder
// (platform/file_name_rules.h), one too long for the names the run puts beside it
// (platform/staged_folder.h), one of the kind the run keeps for those names (a leading dot,
// .staging-, .aside-, a .lock ending, in any case), and a second card that would write into the
// folder of an earlier one (by the system's name key: on Windows case is ignored). Both card faces
// (pacecard, the web page) refuse the same names in the same words.
#ifndef CARDRUN_CARD_FOLDERS_H_
#define CARDRUN_CARD_FOLDERS_H_

#include <map>
#include <optional>
#include <string>

namespace cardrun {

// The message refusing `name`, the folder name of the DRF file `path`, or nullopt. A name that
// holds * or ? (a pattern that matched no file, left as written) is let through the system's
// rules, to be told as a file not found.
std::optional<std::string> CardFolderRefusal(const std::string& path, const std::string& name);

// The cards' folders of a run, one card each.
class CardFolders {
 public:
  // The message when the card `path` would write into the folder `name` of an earlier card, or
  // nullopt, the folder then taken.
  std::optional<std::string> Add(const std::string& path, const std::string& name);

 private:
  std::map<std::string, std::string> paths_;  // by the folder's name key
};

}  // namespace cardrun

#endif  // CARDRUN_CARD_FOLDERS_H_
