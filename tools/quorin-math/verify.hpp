#pragma once

namespace quorin_tool {

// The tool's "verify" command: quorin-math verify [FUNC[,FUNC...]|all] [--threads N].
int verify_command(int argc, char** argv);

}  // namespace quorin_tool
