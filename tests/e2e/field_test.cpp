// A field-sampling assessment on a real terminal: the team's reading back-calculated
// into a source, the field-data result, the crosswind grid, and a recalculation with
// new meteorology that recomputes the same source.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "start_dialogue.h"

namespace zq::e2e {
namespace {

TEST(FieldE2e, AirSampleToTheFieldDataResultTheGridAndARecalculation) {
  PtySession session(zqstart);
  ASSERT_TRUE(go_to_method_menu(session, "2", "y"));
  ASSERT_TRUE(answer(session, "4.  Field Sampling", "4"));
  ASSERT_TRUE(answer(session, "Do you have Field Sampling Team data?", "y"));
  ASSERT_TRUE(answer(session, "TYPE  ?", "1"));  // AHF

  ASSERT_TRUE(answer(session, "Choose one of the following Offsite Monitoring methods.", "1"));
  ASSERT_TRUE(answer(session, "PPM ?", "10\r"));
  ASSERT_TRUE(answer(session, "DISTANCE ?", "1\r"));
  ASSERT_TRUE(answer(session, "Is the duration of the release known?", "n"));
  ASSERT_TRUE(answer(session, "INPUT TYPE ?", "2\r"));
  ASSERT_TRUE(session.wait_for_text("***  PRESS ANY KEY TO CONTINUE  ***")) << session.screen_dump();
  EXPECT_EQ(session.text_at(3, 23, 28), "FIELD SAMPLING ANALYSIS DATA");
  // 10 ppm of AHF a mile out, class D, 2 mph at 3 m (0.894 m/s): 104.25 g/s.
  EXPECT_EQ(session.text_at(13, 50, 19), " 10.43E+01   gm/sec") << session.screen_dump();
  session.send(" ");

  ASSERT_TRUE(session.wait_for_text("OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING FIELD DATA"))
      << session.screen_dump();
  // The reading comes back at a mile, where both tables agree.
  EXPECT_EQ(session.text_at(10, 14, 9), " 1.00E+01") << session.screen_dump();
  session.send(" ");

  ASSERT_TRUE(answer(session, "Do you want to calculate off-centerline dose rates?", "y"));
  ASSERT_TRUE(answer(session, "THIS PROGRAM WILL DISPLAY OFF-CENTERLINE CHEMICAL EXPOSURE LEVELS.", " "));
  ASSERT_TRUE(session.wait_for_text("***  PRESS ANY KEY TO CONTINUE  ***")) << session.screen_dump();
  EXPECT_EQ(session.text_at(3, 23, 21), "AHF CHEMICAL EXPOSURE");
  EXPECT_EQ(session.text_at(13, 3, 25), "CL┤  3.00E+01   1.00E+01 ") << session.screen_dump();
  // 10 ppm at a mile is 0.0708 ppm a mile to the side.
  EXPECT_EQ(session.text_at(11, 18, 9), " 7.08E-02");
  session.send(" ");

  ASSERT_TRUE(answer(session, "Do you want to display plume location and travel?", "n"));
  ASSERT_TRUE(answer(session, "' to recalculate, `", "r"));
  ASSERT_TRUE(answer(session, "CHOOSE A LOCATION IN WHICH TO BEGIN THE RECALCULATION.", "2"));
  ASSERT_TRUE(answer(session, "IS THE DATA LISTED ABOVE CORRECT?", "n"));
  ASSERT_TRUE(answer(session, "CHOICE ?", "3"));
  ASSERT_TRUE(answer(session, "MPH AT 3 M ?", "4\r"));
  ASSERT_TRUE(answer(session, "IS THE DATA LISTED ABOVE CORRECT?", "y"));

  // Twice the wind at 3 m halves the concentration of the same source.
  ASSERT_TRUE(session.wait_for_text("OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING FIELD DATA"))
      << session.screen_dump();
  EXPECT_EQ(session.text_at(10, 14, 9), " 5.00E+00") << session.screen_dump();
  session.send(" ");
  ASSERT_TRUE(answer(session, "Do you want to calculate off-centerline dose rates?", "n"));
  ASSERT_TRUE(answer(session, "Do you want to display plume location and travel?", "n"));
  ASSERT_TRUE(answer(session, "' to recalculate, `", "s"));
  EXPECT_EQ(session.wait_for_exit(), 0) << session.screen_dump();

  const std::string printed = session.printed();
  EXPECT_NE(printed.find("FIELD SAMPLING ANALYSIS DATA"), std::string::npos);
  EXPECT_NE(printed.find("\x0e"
                         "FOR GROUND RELEASE USING FIELD DATA\r\n"),
            std::string::npos);
  EXPECT_NE(printed.find("\x0e"
                         "\x1br\x02"
                         "       OFF-CENTERLINE\r\n"),
            std::string::npos);
  EXPECT_NE(printed.find(" CL \xb4 \x1br\x01 3.00E+01   1.00E+01  "), std::string::npos);

  // The back-calculated source, then the two results projected from it, all of the one run.
  std::ifstream log(session.state_directory() / "assessments.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["kind"], "back-calculated source");
  EXPECT_EQ(lines[0]["program"], "ZQFIELD");
  EXPECT_EQ(lines[0]["source"]["chemical"]["full_name"], "Anhydrous Hydrogen Flouride");
  for (const nlohmann::json& line : {lines[1], lines[2]}) {
    EXPECT_EQ(line["kind"], "projected result");
    EXPECT_EQ(line["results"][1]["action"], "None");
  }
  for (const nlohmann::json& line : lines) {
    EXPECT_EQ(line["run_id"], lines[0]["run_id"]);
    EXPECT_EQ(line["exercise"], false);
  }
}

}  // namespace
}  // namespace zq::e2e
