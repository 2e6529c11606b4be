// Settings fixed at build time. There is no configuration file, option or
// environment variable of the program's own.
#pragma once

namespace mercavolt {

inline constexpr char kProductName[] = "Mercavolt";
inline constexpr char kVersion[] = "0.2.3";
inline constexpr char kAppId[] = "com.mercavolt.app";

// The interface is served on this scheme and host. Local storage is keyed by
// the resulting origin, so changing either of them loses every user's
// workspace, queues and drafts: they must stay the same in every version.
inline constexpr char kScheme[] = "mercavolt";
inline constexpr char kOrigin[] = "mercavolt://app";
inline constexpr char kStartUri[] = "mercavolt://app/index.html";

inline constexpr int kWindowWidth = 800;
inline constexpr int kWindowHeight = 600;

// Exit status when the host cannot start (after a one-line reason on stderr).
inline constexpr int kStartupFailureStatus = 101;

}  // namespace mercavolt
