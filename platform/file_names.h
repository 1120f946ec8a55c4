// The names of the files the dialogue reads and leaves in its directory, each said once: the card
// file NAME.INP, the race files XXXRn.TMP, the reports XXXRn.PRN, the standard data file, and the
// scratch files of the card stream (PGFILE), of the report's first table (TMPFILE) and of the
// base-name derivation (junk, FNTEMP). pacecard names the reports and the data file by them too.
#ifndef PLATFORM_FILE_NAMES_H_
#define PLATFORM_FILE_NAMES_H_

namespace platform {

inline constexpr char kCardFileSuffix[] = ".INP";    // the base name, then this
inline constexpr char kRaceFileLetter[] = "R";       // 3 letters of the base name, this, the race
inline constexpr char kRaceFileSuffix[] = ".TMP";    // after the race number
inline constexpr char kReportFileSuffix[] = ".PRN";  // the race file's base name, then this
inline constexpr char kStandardDataFile[] = "PACE.DAT";
inline constexpr char kCardStreamFile[] = "PGFILE";
inline constexpr char kScratchReportFile[] = "TMPFILE";
inline constexpr char kSourceNameFile[] = "junk";  // the whole source name, as given
inline constexpr char kBaseNameFile[] = "FNTEMP";  // the characters taken of it

}  // namespace platform

#endif  // PLATFORM_FILE_NAMES_H_
