// The report's lines (see report_format.h), column by column.
#include "pace/report_format.h"

#include "console/record.h"

namespace pace {

std::string TitleLine(std::string_view drf_file_name) {
  return console::Record()
      .Blanks(4)
      .Add("Pace Figures and Rankings for DRF File ")
      .Text(drf_file_name, kTitleDrfNameWidth)
      .PadTo(kTitleLineWidth)
      .Take();
}

std::string CopiedRecord(std::string_view scratch_record) {
  return console::Record().Blanks(1).Text(scratch_record, kCopiedRecordWidth).Take();
}

std::string DetailHeadingLine() {
  return console::Record()
      .At(1, " Post")
      .At(7, "Horse  ")
      .At(18, " T1  ")
      .At(26, "T2  ")
      .At(32, " T3  ")
      .At(39, "L1  ")
      .At(44, " L2  ")
      .At(50, " L3   ")
      .At(56, "Trk")
      .At(61, "S")
      .At(64, "Cd")
      .At(67, "RLgth")
      .At(77, "Comment")
      .At(99, " EP ")
      .At(104, "   SP ")
      .At(113, "% Early")
      .At(121, "BRIS")
      .Take();
}

std::string DetailLine(const Line& line) {
  const trans::RaceLine& in = line.input;
  return console::Record()
      .Blanks(2)
      .Int(in.post, 2)
      .Blanks(1)
      .Text(in.horse, 10)
      .Real(in.t1, 6, 2)
      .Blanks(1)
      .Real(in.t2, 6, 2)
      .Blanks(1)
      .Real(in.t3, 6, 2)
      .Blanks(1)
      .Real(in.l1, 5, 2)
      .Blanks(1)
      .Real(in.l2, 5, 2)
      .Blanks(1)
      .Real(in.l3, 5, 2)
      .Blanks(1)
      .Text(in.trk, 4)
      .Blanks(2)
      .Text(in.s, 1)
      .Blanks(2)
      .Text(in.cd, 2)
      .Real(in.rlgth, 5, 1)
      .Blanks(1)
      .Text(in.comment, 25)
      .Blanks(1)
      .Real(line.figures.ep, 6, 3)
      .Blanks(1)
      .Real(line.figures.sp, 6, 3)
      .Blanks(1)
      .Real(line.percent_early, 6, 2)
      .Blanks(1)
      .Add("%")
      .Blanks(1)
      .Int(in.bris, 3)
      .Take();
}

std::string RaceLengthLine(float race_length) {
  return console::Record()
      .Add(" Today's Race Length = ")
      .Real(race_length, 4, 1)
      .Add(" Furlongs")
      .Take();
}

std::string ClassLine(std::string_view race_class, std::string_view data_file_name) {
  return console::Record()
      .Add(" Class Is: ")
      .Text(race_class, trans::kRaceClassWidth)
      .Blanks(6)
      .Add(" ; Data File Is: ")
      .Text(data_file_name, kDataFileNameWidth)
      .Take();
}

std::string SegmentHeadingLine() {
  return console::Record()
      .At(1, " Post")
      .At(7, "  Horse  ")
      .At(19, "S1")
      .At(25, "S2")
      .At(31, "S3")
      .At(35, "R1")
      .At(38, " R2")
      .At(42, " R3")
      .At(47, "Trk")
      .At(51, "S")
      .At(53, "Cd")
      .At(57, "Lgth.")
      .At(70, "Comment")
      .At(88, "Time ")
      .At(95, " BL ")
      .At(101, "Early")
      .At(108, "Sus't'd")
      .At(117, "% Early")
      .At(125, "BRIS")
      .Take();
}

std::string SegmentLine(const Line& line) {
  const trans::RaceLine& in = line.input;
  return console::Record()
      .Blanks(1)
      .Int(in.post, 2)
      .Blanks(2)
      .Text(in.horse, 10)
      .Real(line.s1a, 6, 2)
      .Real(line.figures.s2, 6, 2)
      .Real(line.s3a, 6, 2)
      .Blanks(1)
      .Int(line.r1, 2)
      .Blanks(2)
      .Int(line.r2, 2)
      .Blanks(2)
      .Int(line.r3, 2)
      .Blanks(1)
      .Text(in.trk, 4)
      .Blanks(1)
      .Text(in.s, 1)
      .Blanks(1)
      .Text(in.cd, 2)
      .Blanks(1)
      .Real(in.rlgth, 4, 1)
      .Blanks(1)
      .Text(in.comment, 25)
      .Blanks(1)
      .Real(line.time, 6, 2)
      .Blanks(1)
      .Real(line.bl, 5, 2)
      .Blanks(1)
      .Real(line.epa, 6, 2)
      .Blanks(1)
      .Real(line.spa, 6, 2)
      .Blanks(3)
      .Real(line.pcte, 6, 2)
      .Add(" %")
      .Blanks(1)
      .Int(in.bris, 3)
      .Take();
}

std::string CountLine(int horses) {
  return console::Record()
      .Blanks(1)
      .Int(horses, 2)
      .Add(" Horses;  ****** AVERAGES FOLLOW ******")
      .Take();
}

std::string AveragesGroupHeadingLine() {
  return console::Record().At(62, "Early").At(74, "Sustained").Take();
}

std::string AveragesHeadingLine() {
  return console::Record()
      .At(1, " Post")
      .At(7, "Races")
      .At(13, "  Horse ")
      .At(27, "S1")
      .At(35, "S2")
      .At(43, "S3")
      .At(48, "R1")
      .At(51, " R2")
      .At(55, " R3")
      .At(62, "Speed")
      .At(69, "Rank")
      .At(75, "Speed")
      .At(83, "Rank")
      .At(89, "BRIS")
      .At(95, "  % Early")
      .Take();
}

std::string AveragesLine(int post, const HorseAverages& horse) {
  return console::Record()
      .Blanks(2)
      .Int(post, 2)
      .Blanks(3)
      .Int(horse.races, 2)
      .Blanks(3)
      .Text(horse.horse, 10)
      .Blanks(1)
      .Real(horse.s1, 6, 2)
      .Blanks(2)
      .Real(horse.s2, 6, 2)
      .Blanks(2)
      .Real(horse.s3a, 6, 2)
      .Blanks(2)
      .Int(horse.rank_s1, 2)
      .Blanks(2)
      .Int(horse.rank_s2, 2)
      .Blanks(2)
      .Int(horse.rank_s3a, 2)
      .Blanks(3)
      .Real(horse.epa, 6, 2)
      .Blanks(2)
      .Int(horse.rank_epa, 2)
      .Blanks(3)
      .Real(horse.spa, 6, 2)
      .Blanks(3)
      .Int(horse.rank_spa, 2)
      .Blanks(4)
      .Int(horse.bris, 3)
      .Blanks(4)
      .Real(horse.percent_early, 6, 2)
      .Add(" %")
      .Take();
}

}  // namespace pace
