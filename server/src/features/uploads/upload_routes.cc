#include <string>

#include "domain/errors.h"
#include "features/uploads/image_files.h"
#include "features/uploads/multipart.h"
#include "features/uploads/uploads_family.h"
#include "http/router.h"

namespace mv::http {
namespace {

using nlohmann::json;

constexpr const char* kTooLarge = "The image is larger than 2 MB. Please choose a smaller one.";
// Room for the form around the image: its boundaries and part headers.
constexpr size_t kFormOverhead = size_t{64} * 1024;

std::string address_of(const std::string& name) { return "/upload/image/" + name; }

}  // namespace

void add_upload_routes(Router& r) {
  // Only who may change the business's branding uploads; the file is checked
  // by its first bytes and kept before the answer (and its Idempotency-Key)
  // is stored, and removed again when that fails.
  r.add_raw("POST", "/upload/image", domain::Rule::owner(),
            {features::kMaxImageBytes + kFormOverhead, kTooLarge}, [](RequestContext& ctx) {
              auto parts =
                  validation::read_form(ctx.request().header("content-type"), ctx.raw_body(), 1);
              if (parts.empty() || parts[0].name != "image") {
                domain::fail(domain::ErrorKind::kInvalid,
                             "No image was sent: the form needs one part named image.");
              }
              std::string_view data = parts[0].data;
              if (data.size() > features::kMaxImageBytes) return error_reply(413, kTooLarge);
              auto kind = features::image_kind(data);
              if (!kind) {
                domain::fail(domain::ErrorKind::kInvalid,
                             "Only PNG, JPEG and WebP images can be uploaded.");
              }
              const std::string& dir = ctx.deps().upload_dir;
              const std::string business = ctx.actor().business_id;
              const std::string name = features::keep_image(dir, business, data, *kind);
              HttpResponse out;
              try {
                out = ctx.write([&](storage::Tx& /*tx*/) {
                  return created({{"fileUrl", address_of(name)}}, "Image uploaded.");
                });
              } catch (...) {
                features::forget_image(dir, business, name);
                throw;
              }
              // A repeat of an earlier upload that finished meanwhile gets that
              // upload's answer; this copy is not needed.
              if (out.body.find(address_of(name)) == std::string::npos) {
                features::forget_image(dir, business, name);
              }
              return out;
            });

  // Any signed-in member of the business reads its images (the receipt shows
  // the logo to attendants); another business's name is simply not found.
  r.add("GET", "/upload/image/:name", domain::Rule::signed_in(), [](RequestContext& ctx) {
    auto image =
        features::read_image(ctx.deps().upload_dir, ctx.actor().business_id, ctx.param("name"));
    if (!image) domain::fail(domain::ErrorKind::kNotFound, "Image not found.");
    HttpResponse out;
    out.body = std::move(image->bytes);
    out.content_type = image->content_type;
    out.headers = {{"X-Content-Type-Options", "nosniff"},
                   {"Content-Security-Policy", "default-src 'none'; sandbox"},
                   {"Cache-Control", "private, max-age=86400"}};
    return out;
  });
}

}  // namespace mv::http
