#pragma once
// The shell's known folders, mapped to XDG folders of the user:
//   Profile          $HOME
//   RoamingAppData   $XDG_CONFIG_HOME            (default $HOME/.config)
//   LocalAppData     $XDG_DATA_HOME              (default $HOME/.local/share)
//   CommonAppData    $XDG_DATA_HOME/veldra-common (shared program data, kept per user here)
//   CommonDocuments  $HOME/Public/Documents      (so the "public folder", its parent, is $HOME/Public)
//   ProgramFiles     the folder above the running executable's folder
// Each result has no trailing separator; an empty text means the folder is unknown.
#include <string>

namespace platform {

enum class ShellFolder { Profile, RoamingAppData, LocalAppData, CommonAppData, CommonDocuments, ProgramFiles };

std::string shellFolder(ShellFolder which);

}  // namespace platform
