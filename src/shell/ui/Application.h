#pragma once

namespace ligora::shell {

// The program's identity on the desktop: its application name, desktop file and icon. No
// display name is set: the window system would append it to every window and box title.
// Every top-level window is fitted to its screen as it is shown (common/ui/ScreenFit.h).
void SetUpApplication();

}  // namespace ligora::shell
