// quorin-math accuracy: the command-line front of the measurement.
#pragma once

namespace quorin_accuracy {

// args are the words after "accuracy". Returns the exit status: 0, 1 when the soundness
// mode finds verdicts that differ, 2 for bad usage.
int accuracy_command(int argc, char** argv);

}  // namespace quorin_accuracy
