// Settings fixed at build time. Those chosen at run time are the business
// service's address (service_address.h) and the receipt printer (cash_drawer.h).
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

// The business service's address when neither --api-url nor the config file
// names one: VITE_API_BASE_URL of ui/.env, which the interface is built with.
inline constexpr char kBuiltInApiBaseUrl[] = MERCAVOLT_BUILT_IN_API_URL;

inline constexpr int kWindowWidth = 800;
inline constexpr int kWindowHeight = 600;

// Exit status when the host cannot start (after a one-line reason on stderr).
inline constexpr int kStartupFailureStatus = 101;

}  // namespace mercavolt
