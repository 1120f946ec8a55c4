// A folder DIR/NAME put in place whole: a run writes its files into a staging folder of its own
// beside the place, and the folder takes the name only when every file is written and closed.
// At every moment DIR/NAME is the previous run's whole folder or the new run's, or (where the
// system cannot exchange two folders in one step) absent while the previous folder stands aside
// under a temporary name. A run killed at any moment leaves no torn folder under the name, and
// the next run that stages NAME puts back a folder left aside and clears the rest.
//
// The names beside DIR/NAME, each this unit's alone:
//   DIR/.NAME.lock           the place's lock, held for the short steps that move names;
//   DIR/.NAME.staging-TOKEN  a run's new folder, held by its run while it is written (a dead
//                            run's is cleared, never one a live run holds);
//   DIR/.NAME.aside-TOKEN    the previous folder, for the moment between two renames.
// Two runs staging the same NAME at once each write their own folder; each publication waits
// for the place's lock, so the name ends as one run's whole folder, the later one's.
//
// Nothing is written or removed through a link: a symbolic link, a junction or any other
// reparse point planted in a folder is removed itself, its target untouched. A file or link
// standing under NAME itself (not a folder) is left as it is and the folder refused.
//
// Every step goes through a FileSystem (file_system.h), the same steps on every system and on the
// one in memory of the tests. A failure is a Failure of kind kFolder whose `file` is the folder,
// file or lock at fault and whose `what` says what went wrong, so that `file + ": " + what` is
// the whole message ("out/SMP1231: the card's folder cannot be made: a file of that name is
// there").
#ifndef PLATFORM_STAGED_FOLDER_H_
#define PLATFORM_STAGED_FOLDER_H_

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "platform/result.h"

namespace platform {

// The longest NAME a folder can be staged under: the longest name of a file (255 bytes on the
// systems this runs on; 255 UTF-16 units on Windows, which a name of 255 bytes never passes) less
// what the longest of the names beside it adds, ".NAME.staging-TOKEN" (1 + 9 bytes and a token
// of three 32-bit numbers in hexadecimal, 26 at most).
inline constexpr size_t kLongestFileName = 255;
inline constexpr size_t kLongestToken = 3 * 8 + 2;
inline constexpr size_t kLongestFolderName = kLongestFileName - 1 - 9 - kLongestToken;

// What the folders one run stages in DIR share, so that staging a folder looks at no name of DIR
// but its own, however many other files DIR holds: the names killed runs left there, found with a
// single look at DIR for all of them, on a thread of its own while the run goes on, and cleared
// once the run's folders are done (Finish) unless a folder must wait for them (its name missing,
// where a killed run may have left the previous folder aside); and whom to tell when the run
// waits for a place's lock that another run holds.
class StagingRun {
 public:
  // `waiting`, when given, is told the place (DIR/NAME) once the run has waited a second for its
  // lock; from the thread that waits or another.
  StagingRun(FileSystem& files, std::string dir,
             std::function<void(const std::string& place)> waiting = {});
  // Waits for the look at DIR, when one was begun; clears nothing.
  ~StagingRun();
  StagingRun(const StagingRun&) = delete;
  StagingRun& operator=(const StagingRun&) = delete;

  // The names of DIR that runs leave of NAME (.NAME.staging-TOKEN, .NAME.aside-TOKEN), as DIR
  // held them when the look at DIR was made; waits for it (begun now when it was not). From any
  // thread.
  std::vector<std::string> LeftoversOf(const std::string& name);
  // NAME's leftovers to be cleared by Finish; begins the look at DIR. From any thread.
  void ClearLater(const std::string& name);
  // Clears what killed runs left of each name given to ClearLater, under each place's lock, as
  // staging does. Once every folder of the run is put in place or given up.
  void Finish();
  const std::function<void(const std::string&)>& waiting() const { return waiting_; }

 private:
  void BeginLook();  // under mutex_

  FileSystem& files_;
  const std::string dir_;
  const std::function<void(const std::string&)> waiting_;
  std::mutex mutex_;  // guards what follows but leftovers_, which the look fills alone
  std::thread look_;
  bool looked_at_ = false;  // look_ joined
  std::vector<std::string> later_;
  std::map<std::string, std::vector<std::string>> leftovers_;  // by NAME
};

class StagedFolder {
 public:
  // Makes DIR when missing, clears what killed runs left of NAME (under the place's lock) and
  // makes this run's staging folder, held while the object lives. Fails first of all when a file
  // or link stands under NAME. `what` names the folder in the messages. `files` outlives the
  // object.
  // With a `run`, what killed runs left is as the run first found it, and a wait is told.
  static Result<StagedFolder> Stage(FileSystem& files, const std::string& dir,
                                    const std::string& name, const std::string& what = "the folder",
                                    StagingRun* run = nullptr);
  // Removes the staging folder unless it was put in place.
  ~StagedFolder();
  StagedFolder(StagedFolder&& other) noexcept;
  StagedFolder& operator=(StagedFolder&& other) noexcept;

  // The staging folder: the files go here, every one closed before Publish.
  const std::string& path() const { return staging_; }
  // DIR/NAME.
  const std::string& final_path() const { return final_; }

  // Puts the staging folder in place as DIR/NAME, waiting for the place's lock, and removes the
  // previous folder. On a failure the previous folder is kept under its name (a file another
  // program holds open in it is named, where that stops the rename). Once only.
  Status Publish();

 private:
  StagedFolder(FileSystem& files, const std::string& dir, const std::string& name,
               const std::string& what, StagingRun* run);
  // Lets go of the staging folder and removes it, when this object still has one.
  void Abandon();

  FileSystem* files_;
  StagingRun* run_;
  std::string dir_, name_, what_, final_, staging_;
  std::unique_ptr<Hold> hold_;
  bool owns_staging_ = false;  // made, and neither put in place nor moved to another object
};

// Replaces the file DIR/NAME whole: under the place's lock (DIR/.NAME.lock), the bytes that
// `bytes` returns go into DIR/.NAME.staging-TOKEN, closed, then renamed over NAME. `bytes` runs
// under the lock, so that what it reads of DIR and what is written are one step; a second run
// waits. Makes DIR when missing. On a failure (kFolder, as StagedFolder's) the previous file is
// kept.
Status ReplaceFileWhole(FileSystem& files, const std::string& dir, const std::string& name,
                        const std::function<std::string()>& bytes, StagingRun* run = nullptr);

}  // namespace platform

#endif  // PLATFORM_STAGED_FOLDER_H_
