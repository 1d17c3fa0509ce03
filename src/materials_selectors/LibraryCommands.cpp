#include "materials_selectors/LibraryCommands.h"

#include <filesystem>
#include <system_error>

#include "materials/Gradient.h"
#include "materials/GradientLibrary.h"
#include "materials/PaperChoice.h"
#include "materials/PaperGrain.h"
#include "materials/PaperLibrary.h"

namespace Vonti::Tessary::Commands {

namespace {

namespace fs = std::filesystem;

// The library file `name` beside the open library of the material; empty when the name could
// lead elsewhere or no such file is there.
std::string library_beside(const std::string& openPath, const std::string& name) {
  if (!library_name_is_safe(name) || openPath.empty()) return {};
  const fs::path path = fs::path(openPath).parent_path() / name;
  std::error_code ec;
  return fs::is_regular_file(path, ec) ? path.string() : std::string();
}

}  // namespace

void CCmdSetPaper::Execute() {
  if (m_library != GetGrainFileName()) {
    const std::string path = library_beside(paper_library.path, m_library);
    if (path.empty() || !open_grain_file(path)) return;
    update_paper_selector();
  }
  if (GetCurrentGrainName() != m_name) goto_texture_by_key(m_name);
}

void CCmdSetGrad::Execute() {
  if (m_library != GetRampFileName()) {
    const std::string path = library_beside(gradient_library.path, m_library);
    if (path.empty() || !open_ramp_file(path)) return;
    update_grad_selector();
  }
  if (gradient_state.global_ramp_name != m_name) goto_ramp_by_name(m_name);
}

}  // namespace Vonti::Tessary::Commands
