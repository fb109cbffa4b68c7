/*
 * Turns the last start-up step begun and the read results into the exit's work, so unread files
 * are not overwritten.
 */
#include "shell/startup.h"

ExitPlan PlanExit(const StartupState& s) {
  ExitPlan plan;
  plan.saveStringList = s.step >= kStepStringList && s.stringListReadable;
  plan.saveProfile = s.step >= kStepProfile && s.profileReadable;
  plan.saveRegistry = s.step >= kStepMainFrame;
  plan.deleteAutoSaveFiles = s.complete;
  if (plan.deleteAutoSaveFiles) plan.keepAutoSaveFiles = s.keptAutoSaveFiles;
  return plan;
}
