#include "guide/guide_screens.h"

#include <algorithm>

namespace zq::guide {

namespace {

// Written for this system; each page covers the points its topic needs.
const std::vector<Topic> all_topics = {
    {.digit = '1',
     .menu_row = 6,
     .menu_line = "1.  When Can A Chemical Plant Accident Occur?",
     .first_heading = {.text = "* * *   WHEN CAN AN ACCIDENT OCCUR   * * *", .column = 19},
     .later_heading = {.text = "* *   WHEN CAN AN ACCIDENT OCCUR (Cont'd)  * *", .column = 15},
     .continue_prompt_column = 23,
     .pages =
         {
             {.first_row = 6,
              .paragraphs =
                  {"Every industrial nation has chemical processing plants by the thousands. In them raw "
                   "substances are refined, heated or cooled, and mixed together.",
                   "The plants range from small, recent installations to large works that have run for many "
                   "decades. Industry and government both keep watch over what is produced and how it is "
                   "done, yet problems remain: the many toxic waste sites left behind are one sign of "
                   "them."}},
             {.first_row = 6,
              .paragraphs =
                  {"Large quantities of chemicals are made every day, and they do not stay where they are "
                   "made: trucks, rail cars, ships and barges carry them from the plant across the country. "
                   "An accident can therefore happen anywhere and at any time, often at a place where "
                   "communications are poor.",
                   "Where nobody has planned for an emergency beforehand, the people on the scene must fall "
                   "back on simple methods of emergency response."}},
             {.first_row = 6,
              .paragraphs =
                  {"Elaborate methods of assessment take time to set up, and by the time they are running "
                   "the release is usually over. This program is meant to be used together with the "
                   "predefined emergency plans of fixed facilities.",
                   "Under such a plan the facility exchanges chemical, meteorological and protective-action "
                   "information with the local officials and the response agencies."}},
         }},
    {.digit = '2',
     .menu_row = 8,
     .menu_line = "2.  Understanding Meteorology?",
     .first_heading = {.text = "* * *   UNDERSTANDING METEOROLOGY   * * *", .column = 20},
     .later_heading = {.text = "* *   UNDERSTANDING METEOROLOGY (Cont'd)  * *", .column = 18},
     .continue_prompt_column = 25,
     .pages =
         {
             {.first_row = 6,
              .paragraphs =
                  {"The weather, or meteorology, sets how severe the consequences of an accident will be. "
                   "Three of its quantities matter most.",
                   "The wind speed tells how fast the plume moves downwind, and so how much time there is "
                   "to evacuate the people in its path.",
                   "The wind direction tells which areas lie under the plume and will receive the highest "
                   "exposure.",
                   "The stability class tells how much the air mixes, and so how concentrated the plume "
                   "stays as it travels."}},
             {.first_row = 6,
              .paragraphs =
                  {"Stability decides the dose of a person who stands in the plume for the whole of the "
                   "release. The worst weather for a chemical release is calm, slow-moving, stable air; "
                   "windy weather disperses the chemical.",
                   "That is why the program asks for the wind speed, the wind direction and the stability "
                   "of the air before it projects any concentrations."}},
         }},
    {.digit = '3',
     .menu_row = 10,
     .menu_line = "3.  What Is A Release Source Term?",
     .first_heading = {.text = "* * *   WHAT IS A RELEASE SOURCE TERM   * * *", .column = 20},
     .later_heading = {.text = "* *   WHAT IS A RELEASE SOURCE TERM (Cont'd)  * *", .column = 17},
     .continue_prompt_column = 25,
     .pages =
         {
             {.first_row = 6,
              .paragraphs =
                  {"The source term is the hazardous inventory, or the amount of it that is released to "
                   "the environment over time. Its size depends on the path of the release (a liquid line, "
                   "a vapour line or a ruptured tank), on the chemical and on its concentration.",
                   "How toxic the chemical is matters more than how large its tank is. As a rule only a "
                   "large, continuous release gives severe doses downwind."}},
             {.first_row = 6,
              .paragraphs =
                  {"Other releases do not call for protective actions by the public. The levels at which "
                   "action is taken differ from one country to another. In the U.S.A. they rest on the "
                   "IDLH (Immediately Dangerous to Life and Health) concentration in PPM (parts per "
                   "million), taken together with the time of exposure.",
                   "Where the concentration reaches the IDLH, sheltering is usually recommended; for a "
                   "release expected to last 2 1/2 hours or more, evacuation is."}},
         }},
    {.digit = '4',
     .menu_row = 12,
     .menu_line = "4.  How Does Plume Dispersion Occur?",
     .first_heading = {.text = "* * *   HOW DOES PLUME DISPERSION OCCUR   * * *", .column = 18},
     .later_heading = {.text = "* *   HOW DOES PLUME DISPERSION OCCUR (Cont'd)  * *", .column = 15},
     .continue_prompt_column = 23,
     .pages =
         {
             {.first_row = 6,
              .paragraphs =
                  {"Think of leaves swirling in the wind: the farther they travel downwind, the wider they "
                   "scatter, until a single leaf can no longer be found. The particles of a chemical plume "
                   "spread out the same way, until they can no longer be detected.",
                   "The program projects the concentrations with the standard Gaussian plume dispersion "
                   "formula. The formula is not accurate in calm air or under a temperature inversion."}},
             {.first_row = 6,
              .paragraphs =
                  {"In those conditions a field-sampling team with detectors should measure the real "
                   "levels downwind. When there is some wind the method is relatively accurate.",
                   "An elevated release, from a vent stack or from overhead piping, may not reach the "
                   "ground until some distance downwind. People receive doses only where the plume is at "
                   "ground level."}},
         }},
    {.digit = '5',
     .menu_row = 14,
     .menu_line = "5.  Why Is Hazardous Chemical Exposure Important?",
     .first_heading = {.text = "* * *   WHY IS EXPOSURE LEVEL IMPORTANT   * * *", .column = 18},
     .later_heading = {.text = "* *   WHY IS EXPOSURE LEVEL IMPORTANT (Cont'd)  * *", .column = 16},
     .continue_prompt_column = 21,
     .pages =
         {
             {.first_row = 6,
              .paragraphs =
                  {"Hazardous chemicals are used everywhere, often by people who have had no training in "
                   "handling them. Most mishaps are minor, but a serious one can cause lasting harm or "
                   "death.",
                   "The dose a person receives depends on the concentration, on the route by which the "
                   "chemical enters the body (the eyes, the skin, inhalation or ingestion) and on how long "
                   "the exposure lasts."}},
             {.first_row = 6,
              .paragraphs =
                  {"The effects grow with the dose. The IDLH relates the immersion of the whole body in "
                   "the plume to the time spent in it.",
                   "The protective actions depend on the accident sequence, which sets the time there is "
                   "to evacuate, and on how long the release is expected to last, compared with the IDLH "
                   "and with the time the air of a shelter takes to be exchanged with the air outside."}},
             {.first_row = 6,
              .paragraphs =
                  {"In 1986 a train derailment released a plume that lasted for hours and forced "
                   "thousands of people to leave their homes. Few shelters are air-tight: after about two "
                   "hours the air inside a building is the same as the air outside, so leaving the area "
                   "is the only assured protection.",
                   "The goal is that nobody is exposed at all."}},
         }},
    {.digit = '6',
     .menu_row = 16,
     .menu_line = "6.  Is Plume Location Or Off-centerline Data Useful?",
     .first_heading = {.text = "* * *   IS PLUME LOCATION OR OFF-CENTERLINE DATA USEFUL   * * *",
                       .column = 7},
     .later_heading = {.text = "* *   IS PLUME LOCATION OR OFF-CENTERLINE DATA USEFUL (Cont'd)  * *",
                       .column = 6},
     .continue_prompt_column = 25,
     .pages =
         {
             {.first_row = 6,
              .paragraphs =
                  {"The location and the width of the plume decide the area that has to be protected. A "
                   "minor release needs only notifications.",
                   "Otherwise actions are taken within a two-mile radius all around the plant (360°), "
                   "whatever the wind direction, because the wind can shift at any time."}},
             {.first_row = 6,
              .paragraphs =
                  {"A shift of the wind within two to four hours is about as likely as not, so the "
                   "evacuation is carried out all around the plant.",
                   "Beyond two miles only the path of the plume matters, and the officials use evacuation "
                   "sub-areas that were planned in advance."}},
             {.first_row = 6,
              .paragraphs =
                  {"The sub-areas reach 22½° on either side of the plume centerline. The program first "
                   "computes the doses on the centerline and bases every protective action on them; the "
                   "off-centerline values show whether the chosen sub-areas are enough.",
                   "The plume location, worked out from the release duration and the wind speed, shows "
                   "how much time is left for an evacuation."}},
         }},
};

// Characters, not bytes: "°" and "½" take one place on the screen.
std::size_t places(std::string_view utf8) {
  // In UTF-8 every byte of a character after its first has the form 10xxxxxx, so masking with 0xC0
  // gives 0x80 for those bytes alone, and counting the others counts characters. "22½°" is six
  // bytes, 32 32 C2 BD C2 B0; BD and B0 are skipped, which leaves four places. The count equals
  // the width on screen as long as each character fills one place.
  return static_cast<std::size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Splits a paragraph into lines of whole words, the first fitting from its column.
std::vector<std::string> wrap(std::string_view paragraph) {
  // Starting with one empty line means lines.back() always exists and a size of 1 marks the
  // paragraph's first line. An empty paragraph comes back as that single empty line.
  std::vector<std::string> lines{""};
  std::size_t at = 0;
  while (at < paragraph.size()) {
    // Words are parted at single spaces. Two spaces in a row yield an empty word between them,
    // which adds its own joining space, so "a  b" keeps both spaces when it stays on one line.
    std::size_t end = paragraph.find(' ', at);
    // The last word has no space after it and runs to the end of the paragraph.
    if (end == std::string_view::npos) end = paragraph.size();
    const std::string_view word = paragraph.substr(at, end - at);
    // Steps over the space. After the last word this is size() + 1, which still ends the loop, and
    // substr() is not called with it.
    at = end + 1;
    // Worked out afresh for each word, because the start column changes once a second line exists.
    // The choice has to agree with the column lay_out() gives the same line, or the text would be
    // measured for one place and drawn at another.
    const int column = lines.size() == 1 ? paragraph_column : body_column;
    // The + 1 counts both end columns: from column 5 to column 10 there are 6 places, not 5. The
    // cast gives std::min two values of one type. The start column must not lie more than one past
    // last_body_column, since a negative difference would become a huge number here.
    const std::size_t room =
        std::min(max_line_length, static_cast<std::size_t>(last_body_column - column + 1));
    // Taken anew on each pass, because emplace_back() below may move the strings and leave this
    // reference dangling. It must not be used after that call.
    std::string& line = lines.back();
    // The 1 is the joining space. With room for 10, a line of 4 places takes a word of 5, since 4
    // + 1 + 5 just fits, but a word of 6 starts a new line. The test for an empty line keeps an
    // overlong first word from leaving a blank line above it. Words are never split, so one wider
    // than the room runs past it.
    if (!line.empty() && places(line) + 1 + places(word) > room) {
      lines.emplace_back(word);
    } else {
      // Only between words, so no line begins with the space at which it was broken.
      if (!line.empty()) line += ' ';
      line += word;
    }
  }
  return lines;
}

}  // namespace

// A view of the table, not a copy. It stays valid while the program runs, but the table is filled
// during start-up, so initialisers of global objects in other files must not rely on it. The order
// is that of the entries, with topic 1 at index 0.
std::span<const Topic> topics() { return all_topics; }

// Serves both as a test and as a lookup: the menu asks whether a key names a topic, and run() then
// fetches the topic. The pointer refers into the constant table, so callers must not delete it.
const Topic* topic_of_key(Key key) {
  for (const Topic& t : all_topics)
    if (t.digit == key) return &t;
  // Reached for any key without an entry, such as '0' or '7'.
  return nullptr;
}

// Rows run on through the whole page. With first row 6 and paragraphs of two and three lines, the
// text stands on rows 6 and 7, row 8 stays blank, and the rest takes rows 9 to 11. Nothing here
// limits the row, so a page's text must be short enough to end above the prompt on row 21.
std::vector<BodyLine> lay_out(const PageBody& body) {
  std::vector<BodyLine> out;
  int row = body.first_row;
  for (std::string_view paragraph : body.paragraphs) {
    // Not const, so that the finished strings can be moved into the result below.
    std::vector<std::string> lines = wrap(paragraph);
    // Only the first line of a paragraph gets paragraph_column, the same rule by which wrap()
    // measured it.
    for (std::size_t i = 0; i < lines.size(); ++i)
      out.push_back({row++, i == 0 ? paragraph_column : body_column, std::move(lines[i])});
    // Also runs after the last paragraph, where it has no effect because row is not used again.
    ++row;  // the blank row between paragraphs
  }
  // Lines are in rising row order. A page without paragraphs gives an empty list, so a caller that
  // takes front() needs a page with text.
  return out;
}

}  // namespace zq::guide
