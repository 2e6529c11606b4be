// How the uploads family plugs into the service: POST /upload/image keeps a
// business's image (a logo, a signature) and GET /upload/image/:name hands it
// back to the business's signed-in members. Files, not tables: they live in
// the service's upload folder (see image_files.h).
#pragma once

#include "features/family.h"

namespace mv::http {
void add_upload_routes(Router& router);
}  // namespace mv::http

namespace mv::features {
Family uploads_family();
}  // namespace mv::features
