// The user script of the simulated host: statements, their order of use,
// and the errors that name the line.
#include <gtest/gtest.h>

#include "user_script.h"

// Exercises sim::UserScript as a store of scripted user answers. parse reads the whole text at
// once. File answers are then taken one at a time for each dialog kind, in script order. Dialog
// blocks are taken by name, wherever they stand in the script, and each taken statement stops
// being reported by unused(). A parse error names the script line, and a failed parse leaves what
// an earlier parse stored untouched.
TEST(UserScript, ReadsAnswersAndDialogStepsInOrder)
{
    sim::UserScript script;
    std::string error;
    ASSERT_TRUE(script.parse("# an export\n"
                             "file_save /tmp/my scenes/car.zvs\n"
                             "file_save cancel\n"
                             "dialog Zelvane_Settings\n"
                             "  set stepbox 0.57\n"
                             "  drag Zelvane_Tess_Level_Slider 100 200 5700\n"
                             "  check ZelVane_NURBS_Check off\n"
                             "  select Zelvane_Axis_Radiogroup zaxis\n"
                             "  set Zelvane_Animation_Inputpanel C:\\anim\\run one.fra\n"
                             "  step stepbox fast_down\n"
                             "  press Zelvane_OK\n"
                             "end\n"
                             "dialog ExportFinished\n"
                             "  close\n"
                             "file_open error\n",
                             error))
        << error;
    sim::FileAnswer answer;
    // Answers queue per kind: the two file_save statements come back as path, then cancel. A third
    // take for save fails even though a file_open answer is still waiting.
    ASSERT_TRUE(script.takeFileAnswer("save", answer));
    EXPECT_EQ(answer.kind, "path");
    EXPECT_EQ(answer.path, "/tmp/my scenes/car.zvs");
    ASSERT_TRUE(script.takeFileAnswer("save", answer));
    EXPECT_EQ(answer.kind, "cancel");
    EXPECT_FALSE(script.takeFileAnswer("save", answer));
    ASSERT_TRUE(script.takeFileAnswer("open", answer));
    EXPECT_EQ(answer.kind, "error");

    sim::DialogScript dialog;
    // A name with no dialog block returns false and leaves the stored blocks alone.
    EXPECT_FALSE(script.takeDialogScript("Zelvane_Animation", dialog));
    ASSERT_TRUE(script.takeDialogScript("ExportFinished", dialog));  // blocks are taken by name
    ASSERT_EQ(dialog.steps.size(), 1u);
    EXPECT_EQ(dialog.steps[0].action, "close");
    ASSERT_TRUE(script.takeDialogScript("Zelvane_Settings", dialog));
    // Seven steps in block order: set, drag, check, select, set, step, press. A set value runs to
    // the end of the line, so index 4 keeps its space and backslashes as one value.
    ASSERT_EQ(dialog.steps.size(), 7u);
    EXPECT_EQ(dialog.steps[1].values, (std::vector<std::string>{"100", "200", "5700"}));
    EXPECT_EQ(dialog.steps[4].values, std::vector<std::string>{"C:\\anim\\run one.fra"});
    EXPECT_EQ(dialog.steps[5].action, "step");
    EXPECT_EQ(dialog.steps[5].values, std::vector<std::string>{"fast_down"});
    // Line numbers count from 1 and include the leading comment line, so the press step on the
    // eleventh text line reports 11.
    EXPECT_EQ(dialog.steps[6].line, 11);
    // Both save answers, the open answer and both blocks have been taken by now, so nothing is
    // left.
    EXPECT_TRUE(script.unused().empty());
}

TEST(UserScript, RefusesBadStatementsAndKeepsNothingOfThem)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"press OK\n", "script line 1: press outside a dialog block"},
        {"dialog A\nend\npress OK\n", "script line 3: press outside a dialog block"},
        {"dialog A\n  check Box maybe\n", "script line 2: check takes on or off"},
        {"dialog A\n  set Box\n", "script line 2: set needs a value"},
        {"dialog A\n  step Spin sideways\n", "script line 2: step takes up, down, fast_up or fast_down"},
        {"dialog A\n  press\n", "script line 2: press needs a component"},
        {"file_save\n", "script line 1: file_save needs a path, cancel or error"},
        {"\n\nclick OK\n", "script line 3: unknown statement 'click'"},
    };
    for (const Case& c : cases) {
        sim::UserScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    // A text that fails adds none of its good statements either.
    sim::UserScript script;
    std::string error;
    ASSERT_TRUE(script.parse("file_open /tmp/a.fra\n", error));
    // The good file_save and dialog statements before the bad fourth line are discarded with it.
    // unused() still lists only the statement from the earlier successful parse, by its text.
    EXPECT_FALSE(script.parse("file_save /tmp/a.zvs\ndialog Z\n  press OK\nbogus\n", error));
    EXPECT_EQ(script.unused(), std::vector<std::string>{"file_open /tmp/a.fra"});
}
