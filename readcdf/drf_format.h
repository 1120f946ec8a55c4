// The DRF record: the vendor's record of one horse, a line of 1435 comma-separated fields (texts in
// double quotes, numbers bare, an empty field as nothing between two commas), and the numbers of
// the fields this system reads or writes, counted from 1. This is the one place that knows a DRF
// field number: the scanner's step table, the vendor-field reader, the record builder of the tests
// and the sample-card generator all take theirs from here.
//
// Past performance values come in runs of ten fields, one per past race, the most recent first;
// a run is named by its first field, and line i (1 to 10) of the run stands at Field(run, i).
#ifndef READCDF_DRF_FORMAT_H_
#define READCDF_DRF_FORMAT_H_

namespace readcdf::drf {

constexpr int kFieldCount = 1435;
constexpr int kLinesPerRun = 10;

// The field of past performance line `line` (1 = the most recent) of the run starting at `run`.
constexpr int Field(int run, int line) { return run + line - 1; }

// ---- Today's race and the horse: fields read by the scanner or the vendor-field reader ----
constexpr int kTrack = 1;                // track code, in quotes
constexpr int kRaceDate = 2;             // yyyymmdd, in quotes
constexpr int kRaceNumber = 3;           // two characters, e.g. " 7"
constexpr int kPostPosition = 4;         // two characters
constexpr int kEntry = 5;                // coupled-entry letter
constexpr int kDistance = 6;             // yards; negative for an "about" distance
constexpr int kSurface = 7;              // D dirt, T turf, ...
constexpr int kUnusedAfterSurface = 8;   // empty in today's files
constexpr int kRaceType = 9;             // race type code: M, S, C, A, ...
constexpr int kAgeSex = 10;              // age and sex restriction code, e.g. "3U"
constexpr int kClassification = 11;      // race classification as a text, e.g. "Clm 16000"
constexpr int kPurse = 12;               // dollars
constexpr int kClaimingPrice = 13;       // of the race; empty when not a claiming race
constexpr int kBreed = 23;               // the race's breed: TB, QH Quarter Horse, AR Arabian
constexpr int kProgramNumber = 43;       // the horse's number in the program, e.g. "1A"
constexpr int kMorningLine = 44;         // morning-line odds to 1, e.g. " 30.00"
constexpr int kHorseName = 45;           // the full name, in quotes
constexpr int kRunStyle = 210;           // the vendor's run style: E, E/P, P, S or NA
constexpr int kQuirinPoints = 211;       // early speed points, 0 to 8
constexpr int kDaysSinceLastRace = 224;  // days from the horse's last race to today
constexpr int kPrimePower = 251;         // the vendor's power rating

// ---- Past performance runs read by the scanner ----
// Days between the race of line i + 1 and that of line i: nine fields, for lines 2 to 10.
constexpr int kDaysBetweenRaces = 266;
constexpr int kPastTrack = 286;           // track code of the past race
constexpr int kPastCondition = 306;       // track condition: FT, GD, SY, FM, ...
constexpr int kPastDistance = 316;        // yards; negative for an "about" distance
constexpr int kPastSurface = 326;         // D, T, ...
constexpr int kTripComment = 396;         // the race's short comment on the horse
constexpr int kPastClassification = 536;  // race class, e.g. "Clm16000"
constexpr int kFinishPosition = 616;      // as a text
constexpr int kLengthsFirstCall = 666;    // lengths behind the leader at the first call
constexpr int kLengthsSecondCall = 686;   // at the second call
constexpr int kLengthsFinish = 746;       // at the finish; empty for the winner
constexpr int kSpeedRating = 846;         // the vendor's speed rating
constexpr int kTime2f = 876;              // the leader's time at 2 furlongs, seconds
constexpr int kTime4f = 896;              // at 4 furlongs
constexpr int kTime6f = 916;              // at 6 furlongs
constexpr int kTime8f = 936;              // at 8 furlongs
constexpr int kTime10f = 946;             // at 10 furlongs
constexpr int kFinalTime = 1036;          // the winner's final time

// ---- Fields the sample card also fills, as the vendor does; nothing reads them ----
// Today's race.
constexpr int kHorseClaimingPrice = 14;   // the price this horse is entered for
constexpr int kTrackRecord = 15;          // seconds
constexpr int kRaceHeader = 16;           // the race's heading line, on its first horse only
constexpr int kEntries = 17;              // the names of the race's horses
constexpr int kReservedLists = 18;        // three lists left empty (fields 18 to 20)
constexpr int kSimulcastTrack = 21;       // the host track of the race
constexpr int kSimulcastRaceNumber = 22;  // the race number at the host track
constexpr int kStarters = 24;             // horses entered in the race
// The horse's connections and breeding.
constexpr int kTrainer = 28;
constexpr int kTrainerMeetRecord = 29;  // starts, wins, places, shows at the meet (29 to 32)
constexpr int kJockey = 33;
constexpr int kJockeyMeetRecord = 35;  // starts, wins, places, shows at the meet (35 to 38)
constexpr int kOwner = 39;
constexpr int kSilks = 40;
constexpr int kYearOfBirth = 46;  // two digits
constexpr int kFoalingMonth = 47;
constexpr int kSex = 49;
constexpr int kColor = 50;
constexpr int kWeight = 51;
constexpr int kPedigree = 52;  // sire, sire's sire, dam, dam's sire (52 to 55)
constexpr int kBreeder = 56;
constexpr int kBredIn = 57;           // state or country
constexpr int kLifetimeRecords = 62;  // eight records of starts, wins, places, shows, earnings
constexpr int kLifetimeRecordFields = 40;
// Workouts, the most recent first: runs of twelve.
constexpr int kWorkoutDate = 102;
constexpr int kWorkoutTime = 114;
constexpr int kWorkoutTrack = 126;
constexpr int kWorkoutDistance = 138;  // yards
constexpr int kWorkoutCondition = 150;
constexpr int kWorkoutDescription = 162;  // B breezing, H handily, g from the gate
constexpr int kWorkoutCourse = 174;       // MT main track, ...
constexpr int kWorkoutsThatDay = 186;     // works at the distance that day
constexpr int kWorkoutRank = 198;         // the work's rank among them
// The vendor's figures of the horse.
constexpr int kPaceRatings = 214;     // five pace and speed ratings (214 to 218)
constexpr int kPlacingCounts = 219;   // four counts (219 to 222)
constexpr int kRatingChange = 223;    // a signed figure in hundredths
constexpr int kRaceConditions = 225;  // the race's conditions, cut into fields of 250 characters
constexpr int kRaceConditionsFields = 4;
constexpr int kTrackRecordCounts = 231;  // starts, wins, places, shows at this track (231 to 234)
constexpr int kTrackEarnings = 235;
constexpr int kBestRating = 236;
constexpr int kTodaysClaimingPrice = 238;
constexpr int kWagers = 240;  // the wagers offered on the race
constexpr int kMoreWagers = 241;
constexpr int kReservedWagers = 242;  // left empty (242 to 248)
constexpr int kReservedWagerFields = 7;
constexpr int kProgramPost = 250;
// Past performance runs.
constexpr int kPastRaceDate = 256;
constexpr int kPastTrackName = 276;
constexpr int kPastRaceNumber = 296;
constexpr int kPastStarters = 346;
constexpr int kPastPostPosition = 356;
constexpr int kPastEquipment = 366;   // b for blinkers
constexpr int kPastMedication = 386;  // 0 none, 1 lasix
// The first three finishers: names, weights and margins, three runs each side by side.
constexpr int kFinisherNames = 406;
constexpr int kFinisherWeights = 436;
constexpr int kFinisherMargins = 466;
constexpr int kFinisherRuns = 3;
constexpr int kPastWeight = 506;
constexpr int kPastOdds = 516;
constexpr int kPastClaimingPrice = 546;
constexpr int kPastPurse = 556;
constexpr int kStartCallPosition = 566;  // as texts, like the finish position
constexpr int kFirstCallPosition = 576;
constexpr int kSecondCallPosition = 586;
constexpr int kGateCallPosition = 596;
constexpr int kStretchPosition = 606;
constexpr int kMoneyPosition = 626;
constexpr int kMarginFirstCall = 656;  // lengths behind, or the leader's margin
constexpr int kMarginSecondCall = 676;
constexpr int kRaceShapeFirstCall = 696;
constexpr int kMarginStretch = 716;
constexpr int kLengthsStretch = 726;
constexpr int kMarginFinish = 736;
constexpr int kRaceShapeSecondCall = 756;
constexpr int kPace2f = 766;  // the vendor's pace ratings at 2, 4 and 6 furlongs
constexpr int kPace4f = 776;
constexpr int kPace6f = 786;
constexpr int kLatePace = 816;
constexpr int kTrackSpeedRating = 856;
constexpr int kTrackVariant = 866;
constexpr int kTime5f = 906;
constexpr int kFirstFraction = 986;  // the race's own fractions, as the chart gives them
constexpr int kSecondFraction = 996;
constexpr int kThirdFraction = 1006;
constexpr int kPastTrainer = 1056;
constexpr int kPastJockey = 1066;
constexpr int kPastRaceType = 1086;
constexpr int kPastAgeSex = 1096;
constexpr int kFavorite = 1126;
constexpr int kFrontBandages = 1136;
constexpr int kConnectionsStatistics = 1147;  // four groups of starts, wins, places, shows, ROI
constexpr int kConnectionsStatisticsFields = 20;
constexpr int kStatisticsGroupFields = 5;
constexpr int kSpeedPar = 1167;  // run: the vendor's speed par of the past race's class
constexpr int kLowClaimingPrice = 1177;
constexpr int kPedigreeRatings = 1178;   // four ratings of the horse's breeding (1178 to 1181)
constexpr int kClaimedFromPrice = 1202;  // run
constexpr int kClaimedPrice = 1212;      // run
constexpr int kAuctionPrice = 1222;
constexpr int kAuctionSale = 1223;     // where and when the horse was sold
constexpr int kPastBreed = 1224;       // run
constexpr int kSurfaceRatings = 1264;  // four ratings (1264 to 1267)
constexpr int kSurfaceRatingFields = 4;
constexpr int kLifetimeRating = 1328;  // and three more ratings (1328 to 1331)
constexpr int kSurfaceRecord = 1332;   // starts, wins, places, shows (1332 to 1335)
constexpr int kSurfaceEarnings = 1336;
constexpr int kTrainerCategories = 1337;  // six groups: category, starts, win %, ITM %, ROI
constexpr int kTrainerCategoryGroups = 6;
constexpr int kTodaysCategory = 1367;        // Sprints, Routes, Turf
constexpr int kTodaysCategoryRecord = 1368;  // five figures (1368 to 1372)
constexpr int kTrainerEarnings = 1373;
constexpr int kPostTimes = 1374;        // the post time in four time zones
constexpr int kExtendedComment = 1383;  // run
constexpr int kJockeyCounts = 1413;     // four counts (1413 to 1416)
constexpr int kJockeyRoi = 1417;
constexpr int kPostTime = 1418;        // hhmm
constexpr int kPastClassWords = 1419;  // run: the past race's class in the vendor's long words
constexpr int kTodaysClassWords = 1429;
constexpr int kRecordCode = 1434;  // a code of six characters

}  // namespace readcdf::drf

#endif  // READCDF_DRF_FORMAT_H_
