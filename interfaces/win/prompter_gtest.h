#pragma once
// For tests only (needs GoogleTest): a scripted prompter installed for the
// lifetime of the object.  A prompt without a fitting answer fails the
// running test, and so does an answer left unused at the end.
//
//   TestPrompter prompts;
//   prompts.AnswerMessageBox(IDYES, "保存しますか");
//   … code under test …
//   EXPECT_EQ(prompts.Last()->text, CString("図面1 への変更を保存しますか?"));
#include <gtest/gtest.h>

#include "interfaces/win/prompter.h"

class TestPrompter : public ScriptedPrompter {
 public:
  TestPrompter() : m_scope(*this) {
    SetFailureHandler([](const CString& message) { ADD_FAILURE() << "prompt script: " << message.c_str(); });
  }
  ~TestPrompter() override {
    if (UnusedAnswers() > 0) ADD_FAILURE() << "prompt script: " << UnusedAnswers() << " scripted answer(s) not used";
  }

 private:
  ScopedPrompter m_scope;
};
