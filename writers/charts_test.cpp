// The first chart's labels where the field leaves no room for them all: every horse named once,
// beside its point or in the key below the chart. Where the texts stand is measured in a
// browser by tests/pages_browser_test.py.
#include "writers/charts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace writers {
namespace {

struct Named {
  std::string klass, text;
};

// The value of the attribute `name` in `tag`, empty without it.
std::string Attribute(const std::string& tag, const std::string& name) {
  const size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  const size_t from = at + name.size() + 3;
  return tag.substr(from, tag.find('"', from) - from);
}

// The texts of the chart that belong to a horse, by post.
std::multimap<int, Named> HorseTexts(const std::string& svg) {
  std::multimap<int, Named> found;
  for (size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
    const size_t open_end = svg.find('>', at), close = svg.find("</text>", at);
    const std::string tag = svg.substr(at, open_end - at);
    const std::string post = Attribute(tag, "data-post");
    if (post.empty()) continue;
    found.emplace(std::stoi(post),
                  Named{Attribute(tag, "class"), svg.substr(open_end + 1, close - open_end - 1)});
  }
  return found;
}

// `columns` x `rows` horses spread evenly over the chart, each with an 18-letter name; the
// first three the best; every third without a program number.
std::vector<ChartHorse> Grid(int columns, int rows) {
  std::vector<ChartHorse> horses;
  for (int i = 0; i < columns * rows; ++i) {
    ChartHorse h;
    h.post = i + 1;
    h.program = i % 3 == 2 ? "" : std::to_string(i / 2 + 1) + (i % 2 ? "A" : "");
    h.name = "MEADOW WARRIOR " + std::string(1, static_cast<char>('A' + i % 26)) + "MW";
    h.run_style = "P";
    h.proj_rank = i + 1;
    h.epa = 17.0f + 0.1f * static_cast<float>(i % columns);
    h.spa = 17.0f + 0.1f * static_cast<float>(i / columns);
    h.s1 = h.s2 = h.s3a = 18;
    horses.push_back(h);
  }
  return horses;
}

TEST(EarlyAgainstSustainedChart, EveryHorseNamedOnceBesideItsPointOrInTheKey) {
  struct Case {
    int columns, rows;
    bool key;  // whether some horse must go to the key
  };
  for (const Case& c :
       {Case{1, 1, false}, Case{4, 3, false}, Case{8, 8, true}, Case{14, 14, true}}) {
    const std::vector<ChartHorse> horses = Grid(c.columns, c.rows);
    const std::string svg = EarlyAgainstSustainedChart(horses);
    EXPECT_EQ(svg, EarlyAgainstSustainedChart(horses)) << "the same chart twice";
    const std::multimap<int, Named> texts = HorseTexts(svg);
    int in_key = 0, with_figures = 0;
    for (const ChartHorse& h : horses) {
      const std::string program = h.program.empty() ? std::to_string(h.post) : h.program;
      const std::string named = program + " " + h.name;
      int labels = 0, numbers = 0, keys = 0;
      std::string key;
      for (auto [it, end] = texts.equal_range(h.post); it != end; ++it) {
        const std::string& t = it->second.text;
        const bool names = t == named || t == std::to_string(h.proj_rank) + ". " + named ||
                           t.rfind(named + " (EPA ", 0) == 0;
        if (it->second.klass.find("legend") != std::string::npos) {
          keys += names;
          key = t;
        } else {
          labels += names;
          numbers += t == program;
        }
      }
      EXPECT_EQ(labels + keys, 1) << c.columns << "x" << c.rows << ": " << named;
      if (keys == 1) {
        ++in_key;
        // The key names a horse by its figures when its number found no place either.
        const bool figures = key.find(" (EPA ") != std::string::npos;
        with_figures += figures;
        EXPECT_EQ(numbers, figures ? 0 : 1) << named << ": " << key;
      }
    }
    EXPECT_EQ(in_key > 0, c.key) << c.columns << "x" << c.rows << ": " << in_key << " in the key";
    if (c.columns == 14) {
      EXPECT_GT(with_figures, 0) << "no horse named by its figures";
    }
  }
}

}  // namespace
}  // namespace writers
