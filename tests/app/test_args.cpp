// The split of the command line into the option text and the file specification.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/args.h"

namespace {

struct Split {
    int result;
    std::string options;
    std::string filespec;
};

Split SplitOf(std::vector<const char*> args, size_t optionSize = 80, size_t specSize = 256) {
    args.insert(args.begin(), "kalvo");
    std::vector<char> options(optionSize), spec(specSize);
    ArgBuffer buffers[2] = {{options.data(), options.size()}, {spec.data(), spec.size()}};
    int tooLong = -1;
    const int r = SplitArguments(static_cast<int>(args.size()), args.data(), buffers, 2, &tooLong);
    return {r, options.data(), spec.data()};
}

TEST(ArgumentSplit, OptionsThenSpecification) {
    const Split s = SplitOf({"/B-", "/D3", "C:\\OS2"});
    EXPECT_EQ(s.result, ArgsOk);
    EXPECT_EQ(s.options, "/B-/D3");
    EXPECT_EQ(s.filespec, "C:\\OS2");
}

TEST(ArgumentSplit, OptionsAfterTheSpecificationAreLeftOver) {
    const Split s = SplitOf({"C:\\OS2", "/B-"});
    EXPECT_EQ(s.result, ArgsLeftOver);
    EXPECT_EQ(s.options, "");
    EXPECT_EQ(s.filespec, "C:\\OS2");
}

TEST(ArgumentSplit, SecondSpecificationIsLeftOver) {
    const Split s = SplitOf({"/L", "one", "two"});
    EXPECT_EQ(s.result, ArgsLeftOver);
    EXPECT_EQ(s.options, "/L");
    EXPECT_EQ(s.filespec, "one");
}

TEST(ArgumentSplit, NothingGiven) {
    const Split s = SplitOf({});
    EXPECT_EQ(s.result, ArgsOk);
    EXPECT_EQ(s.options, "");
    EXPECT_EQ(s.filespec, "");
}

TEST(ArgumentSplit, OverlongPiecesAreRefusedNotOverrun) {
    // 79 characters fit the option text; one more does not.
    const std::string fits = "/" + std::string(78, 'B');
    EXPECT_EQ(SplitOf({fits.c_str()}).result, ArgsOk);
    const std::string half(40, 'B');
    const std::string a = "/" + half, b = "/" + half;
    const Split s = SplitOf({a.c_str(), b.c_str(), "spec"});
    EXPECT_EQ(s.result, ArgsTooLong);
    EXPECT_EQ(s.options, "");
    EXPECT_EQ(s.filespec, "spec");

    const std::string longSpec(300, 'x');
    const Split t = SplitOf({"/B", longSpec.c_str()});
    EXPECT_EQ(t.result, ArgsTooLong);
    EXPECT_EQ(t.options, "/B");
    EXPECT_EQ(t.filespec, "");
}

}  // namespace
