#pragma once

namespace ligora::shell {

// The program's identity on the desktop: its application name, desktop file and icon. No
// display name is set: the window system would append it to every window and box title.
void SetUpApplication();

}  // namespace ligora::shell
