// calculo --picture: the same picture as the headless snapshot of the view
// typed as keys; print colours, zoom, and what a failure leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/pc/model.h"
#include "tests/e2e/calculo_runner.h"
#include "tests/e2e/png_file.h"

namespace {

using e2e::RgbPicture;

struct View {
  const char* name;
  const char* coefficients;
  const char* scale;
  const char* keys;  // the same view typed, with its snapshot "picture"
};

const View kViews[] = {
    {"function", "0 0 1 0 -3 0", "50", "x1\n0 0 1 0 -3 0\n2\n3\n50\n{snap picture}x7\n"},
    {"derivative", "0 0 1 0 -3 0", "50", "x1\n0 0 1 0 -3 0\n2\n4\n50\n{snap picture}x7\n"},
    {"both", "0 0 1 0 -3 0", "50", "x1\n0 0 1 0 -3 0\n2\n5\n50\n{snap picture}x7\n"},
    {"information", nullptr, nullptr, "x6\ng{snap picture}x7\n"},
    {"function", "1 -2 0 3.5 0 -1", "37", "x1\n1 -2 0 3.5 0 -1\n2\n3\n37\n{snap picture}x7\n"},
    {"both", ".5 -1e-1 0 2 -3 0.25", "123", "x1\n.5 -1e-1 0 2 -3 0.25\n2\n5\n123\n{snap picture}x7\n"},
    {"derivative", "0 0 0 0 0 0", "1", "x1\n0 0 0 0 0 0\n2\n4\n1\n{snap picture}x7\n"},
    // Row runs of flat and nearly flat tangents, with every readout.
    {"function", "0 0 0 0 0 0", "1", "x1\n0 0 0 0 0 0\n2\n3\n1\n{snap picture}x7\n"},
    {"function", "0 0 0 0 1e-5 0", "1", "x1\n0 0 0 0 1e-5 0\n2\n3\n1\n{snap picture}x7\n"},
};

std::vector<std::string> picture_arguments(const View& view, const std::string& file) {
  std::vector<std::string> arguments = {"--picture", file, "--view", view.name};
  if (view.coefficients) {
    arguments.insert(arguments.end(), {"--coefficients", view.coefficients, "--scale", view.scale});
  }
  return arguments;
}

std::vector<std::string> files_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

std::uint32_t rgb(const platform::Rgb& colour) {
  return (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
}

int pc_colour(std::uint32_t pixel) {
  for (int index = 0; index < 16; ++index) {
    if (rgb(platform::kPalette[index]) == pixel) return index;
  }
  return -1;
}

RgbPicture draw(const std::vector<std::string>& arguments, const std::string& file, e2e::Run* run) {
  std::vector<std::string> with_file = arguments;
  *run = e2e::run_command(with_file);
  return e2e::read_png(run->folder + "/" + file);
}

TEST(PictureCommand, IsTheHeadlessSnapshotOfTheSameViewPixelForPixel) {
  for (const View& view : kViews) {
    const e2e::Run typed = e2e::run_calculo(view.keys);
    ASSERT_EQ(typed.status, 0) << view.name << ": " << typed.errors;
    const RgbPicture snapshot = e2e::read_png(typed.folder + "/picture.png");
    e2e::Run run;
    const RgbPicture picture = draw(picture_arguments(view, "view.png"), "view.png", &run);
    ASSERT_EQ(run.status, 0) << view.name << ": " << run.errors;
    EXPECT_EQ(run.errors, "") << view.name;
    EXPECT_EQ(run.output, "") << view.name;
    ASSERT_TRUE(picture.ok()) << view.name;
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
    EXPECT_TRUE(picture == snapshot) << view.name << " " << (view.coefficients ? view.coefficients : "");
    // Nothing but the picture: no .pix, no final snapshot, no temporary.
    EXPECT_EQ(files_in(run.folder), std::vector<std::string>{"view.png"}) << view.name;
  }
}

TEST(PictureCommand, ZoomMakesEveryPixelASquare) {
  for (const bool print : {false, true}) {
    std::vector<std::string> arguments = picture_arguments(kViews[2], "one.png");
    if (print) arguments.push_back("--print");
    e2e::Run run;
    const RgbPicture one = draw(arguments, "one.png", &run);
    ASSERT_EQ(run.status, 0) << run.errors;
    arguments[1] = "three.png";
    arguments.insert(arguments.end(), {"--zoom", "3"});
    const RgbPicture three = draw(arguments, "three.png", &run);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(three.width, 3 * 640);
    ASSERT_EQ(three.height, 3 * 480);
    int differing = 0;
    for (int y = 0; y < three.height; ++y) {
      for (int x = 0; x < three.width; ++x) differing += three.at(x, y) != one.at(x / 3, y / 3);
    }
    EXPECT_EQ(differing, 0) << "print " << print;
  }
}

// The readout's cells: text row 2 from column 1, 11 cells at most.
bool in_readout(int x, int y) { return y >= 16 && y < 32 && x < 11 * 8; }

double luminance(std::uint32_t pixel) {
  return 0.299 * (pixel >> 16) + 0.587 * ((pixel >> 8) & 0xFF) + 0.114 * (pixel & 0xFF);
}

TEST(PictureCommand, PrintColoursAreDarkOnWhiteAndKeepTheColoursApart) {
  for (const View& view : kViews) {
    std::vector<std::string> arguments = picture_arguments(view, "plain.png");
    e2e::Run run;
    const RgbPicture plain = draw(arguments, "plain.png", &run);
    ASSERT_EQ(run.status, 0) << run.errors;
    arguments[1] = "print.png";
    arguments.push_back("--print");
    const RgbPicture print = draw(arguments, "print.png", &run);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(print.width, 640);
    ASSERT_EQ(print.height, 480);
    // Outside the readout, each PC colour becomes one print colour, and
    // two PC colours two print colours.
    std::map<int, std::set<std::uint32_t>> became;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (!in_readout(x, y)) became[pc_colour(plain.at(x, y))].insert(print.at(x, y));
      }
    }
    std::set<std::uint32_t> used;
    for (const auto& [colour, prints] : became) {
      ASSERT_EQ(prints.size(), 1u) << view.name << ": colour " << colour;
      const std::uint32_t printed = *prints.begin();
      EXPECT_TRUE(used.insert(printed).second) << view.name << ": colour " << colour << " shares its print colour";
      if (colour == 0) {
        EXPECT_EQ(printed, 0xFFFFFFu) << view.name << ": the background is white";
      } else {
        // Ink: yellow, light cyan and white among them become dark colours.
        EXPECT_LT(luminance(printed), 170) << view.name << ": colour " << colour;
      }
    }
  }
}

TEST(PictureCommand, PrintLeavesTheReadoutOut) {
  // x^3 - 3x at scale 50 draws nothing in the readout's cells.
  e2e::Run run;
  std::vector<std::string> arguments = picture_arguments(kViews[0], "print.png");
  arguments.push_back("--print");
  const RgbPicture cubic = draw(arguments, "print.png", &run);
  ASSERT_EQ(run.status, 0) << run.errors;
  int ink = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) ink += in_readout(x, y) && cubic.at(x, y) != 0xFFFFFFu;
  }
  EXPECT_EQ(ink, 0);

  // -0.9x: its tangents cross the readout's cells, drawn between readouts
  // that covered them; without the readout they are whole there.
  const std::vector<std::string> line = {"--picture",      "line.png",       "--view",  "function",
                                         "--coefficients", "0 0 0 0 -0.9 0", "--scale", "50"};
  const RgbPicture plain = draw(line, "line.png", &run);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> printed_line = line;
  printed_line.push_back("--print");
  const RgbPicture print = draw(printed_line, "line.png", &run);
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::uint32_t white_on_screen = rgb(platform::kPalette[15]);
  int readout_pixels = 0, tangent_pixels = 0, tangent_pixels_plain = 0, other = 0;
  // The print colours of the tangents (blue) and of the curve (white),
  // which runs over them, from pixels away from the readout.
  std::map<int, std::uint32_t> printed_as;
  for (int y = 40; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) printed_as[pc_colour(plain.at(x, y))] = print.at(x, y);
  }
  ASSERT_TRUE(printed_as.count(1) && printed_as.count(15));
  const std::uint32_t tangent = printed_as[1];
  const std::uint32_t curve = printed_as[15];
  for (int y = 16; y < 32; ++y) {
    for (int x = 0; x < 88; ++x) {
      readout_pixels += plain.at(x, y) == white_on_screen;
      tangent_pixels_plain += pc_colour(plain.at(x, y)) == 1;
      if (print.at(x, y) == tangent) {
        ++tangent_pixels;
      } else if (print.at(x, y) != 0xFFFFFFu && print.at(x, y) != curve) {
        ++other;
      }
    }
  }
  EXPECT_GT(readout_pixels, 0) << "the plain picture keeps its readout";
  EXPECT_GT(tangent_pixels, tangent_pixels_plain) << "the tangents cross the readout's cells, whole";
  EXPECT_EQ(other, 0) << "nothing of the readout is left";
}

TEST(PictureCommand, AFailureLeavesNoFileAndAnOldPictureWhole) {
  // Graphics that cannot start: status 1, one line, the old file unchanged.
  const std::vector<std::string> arguments = picture_arguments(kViews[0], "old.png");
  e2e::Run run = e2e::run_command(arguments);
  ASSERT_EQ(run.status, 0) << run.errors;
  const RgbPicture old_picture = e2e::read_png(run.folder + "/old.png");
  const std::string folder = run.folder;
  std::vector<std::string> again = arguments;
  again[1] = folder + "/old.png";
  run = e2e::run_command(again, {{"CALCULO_GRAPHICS", "off"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("Graphics hardware not detected"), std::string::npos) << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_TRUE(e2e::read_png(folder + "/old.png") == old_picture);
  EXPECT_EQ(files_in(folder), std::vector<std::string>{"old.png"});

  // A folder that cannot be written: status 2, one line naming the file.
  run = e2e::run_command(picture_arguments(kViews[3], "/nonexistent/calculo/info.png"));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("/nonexistent/calculo/info.png"), std::string::npos) << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;

  // A bad value: status 2, one line, nothing written.
  std::vector<std::string> bad = picture_arguments(kViews[0], "bad.png");
  bad[bad.size() - 1] = "0";
  run = e2e::run_command(bad);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_TRUE(files_in(run.folder).empty());
}

// Every target that cannot take the file: status 2, one line in Spanish
// that says why, and nothing left behind. A small full file system is
// mounted where the machine lets the test do so.
TEST(PictureCommand, ATargetThatCannotBeWrittenIsOneSpanishLine) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("calculo-targets-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch / "folder");
  const std::string full = (scratch / "full").string();
  std::filesystem::create_directories(full);
  const bool mounted = std::system(("mount -t tmpfs -o size=16k tmpfs '" + full + "' 2>/dev/null").c_str()) == 0;
  struct Case {
    std::string target;
    const char* reason;
    std::string folder;  // where no temporary file may stay
  };
  std::vector<Case> cases = {
      {(scratch / "missing" / "x.png").string(), "no existe la carpeta", scratch.string()},
      {(scratch / "folder").string(), "es una carpeta", scratch.string()},
  };
  if (mounted) cases.push_back({full + "/x.png", "el disco está lleno", full});
  for (const Case& c : cases) {
    // The zoomed picture does not fit in 16 KiB.
    std::vector<std::string> arguments = picture_arguments(kViews[2], c.target);
    arguments.insert(arguments.end(), {"--zoom", "4"});
    const e2e::Run run = e2e::run_command(arguments);
    EXPECT_EQ(run.status, 2) << c.target;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(run.errors.rfind("calculo: ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
    for (const std::string& name : files_in(c.folder)) {
      EXPECT_EQ(name.find(".part"), std::string::npos) << c.target << " left " << name;
    }
  }
  if (mounted) std::system(("umount '" + full + "'").c_str());
  std::filesystem::remove_all(scratch);
  if (!mounted) GTEST_SKIP() << "no tmpfs could be mounted: the full disk was not tried";
}

// CIE L*, a* and b* of an sRGB colour (D65): what a grey copy keeps is L*.
struct Lab {
  double lightness, a, b;
  double chroma() const { return std::hypot(a, b); }
  double hue() const { return std::atan2(b, a) * 180 / std::acos(-1.0); }
};

Lab lab(std::uint32_t pixel) {
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double r = linear(pixel >> 16), g = linear((pixel >> 8) & 0xFF), b = linear(pixel & 0xFF);
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  const double x = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
  const double y = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
  const double z = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
  return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

// Two inks a black-and-white copy tells apart: 15 or more apart in L*; and
// apart in colour too: two hues 25 degrees apart, or one grey and one
// colour.
void expect_apart(std::uint32_t one, std::uint32_t other, const std::string& what) {
  const Lab first = lab(one), second = lab(other);
  EXPECT_GE(std::fabs(first.lightness - second.lightness), 15) << what << std::hex << ": " << one << " " << other;
  if (first.chroma() > 15 && second.chroma() > 15) {
    const double turn = std::fabs(std::remainder(first.hue() - second.hue(), 360));
    EXPECT_GE(turn, 25) << what << std::hex << ": " << one << " " << other;
  } else {
    EXPECT_GE(std::fabs(first.chroma() - second.chroma()), 15) << what << std::hex << ": " << one << " " << other;
  }
}

// Converted to grey, the legend's samples (rows of 20 pixels at the right
// edge) are lightnesses 15 or more apart, every two of them, in every
// view; and so are the curve and the markers drawn over it.
TEST(PictureCommand, PrintColoursSurviveABlackAndWhiteCopy) {
  const std::vector<std::pair<const char*, int>> views = {{"function", 2}, {"derivative", 1}, {"both", 6}};
  for (const auto& [name, entries] : views) {
    const std::vector<std::string> arguments = {"--picture",    "print.png", "--view", name,     "--coefficients",
                                                "0 1 0 -5 0 4", "--scale",   "50",     "--print"};
    e2e::Run run;
    const RgbPicture print = draw(arguments, "print.png", &run);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::uint32_t> samples;
    for (int y = 400; y < 480; ++y) {
      std::map<std::uint32_t, int> inks;
      for (int x = 620; x < 640; ++x) ++inks[print.at(x, y)];
      for (const auto& [ink, count] : inks) {
        if (ink != 0xFFFFFFu && count >= 18) samples.push_back(ink);
      }
    }
    ASSERT_EQ(static_cast<int>(samples.size()), entries) << name;
    // The curves are black ink.
    samples.push_back(0x000000u);
    for (std::size_t one = 0; one < samples.size(); ++one) {
      for (std::size_t other = one + 1; other < samples.size(); ++other) {
        if (samples[one] != samples[other]) expect_apart(samples[one], samples[other], name);
      }
    }
  }
}

}  // namespace
