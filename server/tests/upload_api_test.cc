// Image uploads: what is taken (PNG, JPEG, WebP by their first bytes), what is
// refused and with which message, that a refusal keeps no file, and that a
// kept image is handed back only to its own business.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "test_support.h"

namespace mv::test {
namespace {

namespace fs = std::filesystem;

// Posts hand-built multipart bodies to the running service and judges each outcome twice: by the
// reply and by the files found on disk. A test reads an image with fixture(), wraps it with
// image_form() and sends it with upload() under a session's token, so a business has to be
// registered first. kept_files() then walks the upload folder, which shows leftovers that a reply
// would not mention. Refusal tests count files before they send a good image, because that image
// does leave one. The last tests cover the option that moves the folder elsewhere.
constexpr const char* kBoundary = "----mvTestBoundary7MA4YWxk";
// Spells out the same boundary as kBoundary. The two must change together, or the header would
// announce a delimiter that form() does not write and the good uploads would be refused as well.
constexpr const char* kForm = "multipart/form-data; boundary=----mvTestBoundary7MA4YWxk";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string instead of an error, so the read-back test asserts that the bytes are not empty before it
// uses them.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(MV_FIXTURES_DIR) + "/images/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Part {
  std::string name;
  std::string filename;
  std::string type;
  std::string data;
};

// A form as a browser sends it.
std::string form(const std::vector<Part>& parts) {
  // With no parts the body is just the closing delimiter. Otherwise each part opens with "--" and
  // the boundary, and only the closing line has a second "--" after it.
  std::string body;
  for (const auto& p : parts) {
    body += std::string("--") + kBoundary + "\r\n";
    // The empty line ends the part's headers and starts its data. The line break after the data
    // belongs to the next delimiter, so it must not be counted as part of the image. Names go
    // between the quotes unescaped, so a quote in a filename would end the value early.
    body += "Content-Disposition: form-data; name=\"" + p.name + "\"; filename=\"" + p.filename +
            "\"\r\nContent-Type: " + p.type + "\r\n\r\n" + p.data + "\r\n";
  }
  return body + "--" + kBoundary + "--\r\n";
}

std::string image_form(const std::string& data, const std::string& filename = "logo.png",
                       const std::string& type = "image/png") {
  return form({{"image", filename, type, data}});
}

class UploadApi : public ServiceTest {
 protected:
  Reply upload(const std::string& body, const std::string& token,
               const std::string& content_type = kForm,
               std::map<std::string, std::string> headers = {}) {
    // Set last, so content_type wins over a Content-Type already in the map. The map is a copy, so
    // a caller can pass the same headers to several uploads.
    headers["Content-Type"] = content_type;
    return api_->send_raw("POST", "/api/v1/upload/image", body, token, headers);
  }

  std::string uploads() const { return dir_->path() + "/uploads"; }

  // Every file under the upload folder, half-written ones included.
  std::vector<std::string> kept_files(const std::string& root) const {
    std::vector<std::string> files;
    // A folder that was never made counts as holding no files. Without this check the iterator
    // would throw, and a test in which nothing was ever stored would fail for the wrong reason.
    if (!fs::exists(root)) return files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      // Directories are left out, so an empty folder for a business does not count as a kept file.
      if (e.is_regular_file()) files.push_back(e.path().string());
    }
    return files;
  }
};

std::string message_of(const Reply& r) {
  // Falls back to the whole reply, so a failed expectation still shows what came back. The key is
  // checked first because indexing a const json object with a missing key is not allowed.
  if (!r.body.is_object() || !r.body.contains("message")) return r.raw;
  const json& m = r.body["message"];
  // A list of messages is turned into its JSON text, so callers can search for a phrase in either
  // shape.
  return m.is_string() ? m.get<std::string>() : m.dump();
}

TEST_F(UploadApi, RealImagesAreKeptAndReadBackByteEqualWithTheirType) {
  auto biz = register_business("upload");
  Session attendant = add_staff(biz, "till@upload.ng", "SHOP_ATTENDANT");
  struct Case {
    const char* file;
    const char* declared;  // what the browser claims; never what decides
    const char* type;
  };
  // Two of the three rows declare a wrong type on purpose. The JPEG is sent as
  // application/octet-stream and must still come back as image/jpeg, which can only be learned
  // from its bytes.
  const std::vector<Case> cases = {
      {"logo.png", "image/png", "image/png"},
      {"logo.jpg", "application/octet-stream", "image/jpeg"},
      {"logo.webp", "image/png", "image/webp"},
  };
  // regex_match needs the whole string to fit, so a file extension or an uppercase digit in the
  // address would fail. The address leaves out /api/v1, which is put in front when the image is
  // read.
  const std::regex address("/upload/image/[0-9a-f]{24}");
  for (const auto& c : cases) {
    std::string bytes = fixture(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    Reply up = upload(image_form(bytes, c.file, c.declared), biz.owner.access);
    ASSERT_EQ(up.status, 201) << c.file << ": " << up.raw;
    std::string url = up.body["data"].value("fileUrl", "");
    EXPECT_TRUE(std::regex_match(url, address)) << url;

    // The attendant reads it too: receipts show the logo at the till.
    for (const auto* token : {&biz.owner.access, &attendant.access}) {
      Reply got = api_->get("/api/v1" + url, *token);
      ASSERT_EQ(got.status, 200) << c.file << ": " << got.raw;
      EXPECT_EQ(got.raw, bytes) << c.file;
      EXPECT_EQ(got.headers["Content-Type"], c.type) << c.file;
      // Tells browsers to keep to the declared type and not guess another from the content.
      EXPECT_EQ(got.headers["X-Content-Type-Options"], "nosniff") << c.file;
    }
  }
  // Images lie in a folder named after the business. Exactly three files for three uploads also
  // shows that no half-written copy stayed behind.
  EXPECT_EQ(kept_files(uploads() + "/" + biz.business_id).size(), cases.size());
}

TEST_F(UploadApi, RefusedUploadsSayWhyAndKeepNothing) {
  auto biz = register_business("refuse");
  const std::string png = fixture("logo.png");
  // The opening delimiter for bodies written by hand below, where form() cannot produce the fault:
  // a missing end, oversized part headers or a part without a name.
  const std::string b = std::string("--") + kBoundary;
  // A PNG's first bytes, then more than the limit.
  std::string huge = png.substr(0, 8) + std::string(size_t{3} * 1024 * 1024, 'x');
  // 8 + 2,097,152 - 7 is 2,097,153 bytes, one more than 2 MB. The real PNG start gets it past the
  // format check, so only the size is left to refuse.
  std::string just_over = png.substr(0, 8) + std::string(size_t{2} * 1024 * 1024 - 7, 'x');
  struct Case {
    const char* what;
    std::string content_type;
    std::string body;
    int status;
    const char* says;
  };
  // Size problems answer 413 and the other rows 400. The phrase in each row ties the refusal to
  // its own cause, so a body refused for another reason does not pass.
  const std::vector<Case> cases = {
      {"an SVG", kForm,
       image_form("<svg xmlns=\"http://www.w3.org/2000/svg\"><script>alert(1)</script></svg>",
                  "logo.svg", "image/svg+xml"),
       400, "Only PNG, JPEG and WebP"},
      {"HTML named .png", kForm,
       image_form("<!doctype html><script>alert(1)</script>", "logo.png", "image/png"), 400,
       "Only PNG, JPEG and WebP"},
      {"an empty image", kForm, image_form(""), 400, "Only PNG, JPEG and WebP"},
      {"a 3 MB image", kForm, image_form(huge), 413, "larger than 2 MB"},
      {"one byte over 2 MB", kForm, image_form(just_over), 413, "larger than 2 MB"},
      {"no image part", kForm, form({{"file", "logo.png", "image/png", png}}), 400,
       "one part named image"},
      {"two parts", kForm,
       form({{"image", "a.png", "image/png", png}, {"image", "b.png", "image/png", png}}), 400,
       "one image at a time"},
      {"no boundary", "multipart/form-data", image_form(png), 400, "boundary"},
      {"a JSON body", "application/json", R"({"image":"x"})", 400, "multipart/form-data"},
      {"no closing boundary", kForm,
       b + "\r\nContent-Disposition: form-data; name=\"image\"\r\n\r\n" + png, 400,
       "closing boundary"},
      {"huge part headers", kForm,
       b + "\r\nContent-Disposition: form-data; name=\"image\"\r\nX-Pad: " +
           std::string(8000, 'p') + "\r\n\r\n" + png + "\r\n" + b + "--\r\n",
       400, "headers"},
      {"a part without a name", kForm,
       b + "\r\nContent-Disposition: form-data\r\n\r\n" + png + "\r\n" + b + "--\r\n", 400,
       "no name"},
      {"a preamble", kForm, "hello\r\n" + image_form(png), 400, "start with its boundary"},
      {"something after the end", kForm, image_form(png) + "more", 400, "follows"},
  };
  for (const auto& c : cases) {
    Reply r = upload(c.body, biz.owner.access, c.content_type);
    // EXPECT lets the loop go on, so one wrong row does not hide the others; c.what names the row
    // that failed.
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.raw;
    EXPECT_NE(message_of(r).find(c.says), std::string::npos) << c.what << ": " << r.raw;
  }
  // Looks from the top of the upload folder, not just in this business's part, so a file left
  // anywhere below it is found. It must come before the good upload that follows, which stores
  // one.
  EXPECT_TRUE(kept_files(uploads()).empty());
  // Still serving, and still taking a good one.
  EXPECT_EQ(upload(image_form(png), biz.owner.access).status, 201);
}

TEST_F(UploadApi, AnImageIsOnlyFoundByItsOwnBusiness) {
  auto mine = register_business("mine");
  auto theirs = register_business("theirs");
  Reply up = upload(image_form(fixture("logo.png")), mine.owner.access);
  ASSERT_EQ(up.status, 201) << up.raw;
  std::string url = "/api/v1" + up.body["data"].value("fileUrl", "");
  // Takes what follows the last slash, the 24-digit name, so that the variations below are built
  // from an image that really exists.
  std::string name = url.substr(url.rfind('/') + 1);

  // The other business gets the same 404 as for a name that does not exist, so the answer does not
  // reveal that the image is there. With no token at all the answer is 401.
  EXPECT_EQ(api_->get(url, theirs.owner.access).status, 404);
  EXPECT_EQ(api_->get(url).status, 401);
  // Names that are not ours, or try to leave the folder.
  for (const std::string& other :
       {std::string(24, 'g'), name.substr(1), name + ".png", std::string("..%2F") + name,
        "%2E%2E%2F" + theirs.business_id + "%2F" + name, mine.business_id + "%2F" + name}) {
    // %2F is an encoded slash and %2E an encoded dot. The last three names decode to a path above
    // the folder, one into the other business's folder and one through the caller's own. Even that
    // last one is refused, though the image is the caller's: only the bare name is an address.
    Reply r = api_->get("/api/v1/upload/image/" + other, mine.owner.access);
    EXPECT_EQ(r.status, 404) << other << ": " << r.raw;
  }
}

TEST_F(UploadApi, OnlyOwnersUpload) {
  auto biz = register_business("rights");
  json everything = json::object();
  // The permissions are switched on so that the 403 below must come from the role and not from a
  // missing permission.
  for (const char* key : {"manage_inventory", "manage_staff", "view_staff"}) {
    everything[key] = true;
  }
  for (const char* role : {"SHOP_ATTENDANT", "BRANCH_MANAGER"}) {
    Session member = add_staff(biz, std::string(role) + "@rights.ng", role, everything);
    Reply r = upload(image_form(fixture("logo.png")), member.access);
    EXPECT_EQ(r.status, 403) << role << ": " << r.raw;
  }
  // A token that is not valid answers 401, while a valid session with the wrong role answers 403.
  EXPECT_EQ(upload(image_form(fixture("logo.png")), "not-a-token").status, 401);
  EXPECT_TRUE(kept_files(uploads()).empty());
}

TEST_F(UploadApi, ARepeatedUploadGetsTheFirstAnswerAndKeepsOneFile) {
  auto biz = register_business("repeat");
  const std::map<std::string, std::string> key = {{"Idempotency-Key", "logo-upload-1"}};
  Reply first = upload(image_form(fixture("logo.png")), biz.owner.access, kForm, key);
  Reply again = upload(image_form(fixture("logo.png")), biz.owner.access, kForm, key);
  ASSERT_EQ(first.status, 201) << first.raw;
  EXPECT_EQ(again.status, 201) << again.raw;
  // The data holds the image's address, so equal data means that the second request was given the
  // first image and not a new one.
  EXPECT_EQ(again.body["data"], first.body["data"]);
  // The same key with another image is a different request.
  Reply other = upload(image_form(fixture("logo.jpg")), biz.owner.access, kForm, key);
  // Any 4xx will do: the test fixes that the request is refused as the client's mistake, not which
  // code says so.
  EXPECT_GE(other.status, 400) << other.raw;
  EXPECT_LT(other.status, 500) << other.raw;
  // One file after three requests: the repeat wrote nothing, and neither did the refused JPEG.
  EXPECT_EQ(kept_files(uploads()).size(), 1U);
}

// A body that stops short never reaches the route: nothing is kept.
TEST_F(UploadApi, ATruncatedUploadKeepsNothing) {
  auto biz = register_business("cut");
  // The form itself is complete, closing delimiter included. Only the Content-Length, 1,000 bytes
  // too high, makes it a cut upload, so the same body can be sent again at the end and be
  // accepted.
  std::string body = image_form(fixture("logo.png"));
  {
    // The header promises more than is sent, then the connection closes.
    std::string request =
        "POST /api/v1/upload/image HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Authorization: Bearer " +
        biz.owner.access + "\r\nContent-Type: " + kForm +
        "\r\nContent-Length: " + std::to_string(body.size() + 1000) + "\r\n\r\n" + body;
    // A plain socket is used because the length has to be wrong, and an HTTP client would work out
    // the right one.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // With MSG_NOSIGNAL a connection closed by the service makes send return an error, where a
    // SIGPIPE would end the whole test program.
    ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    ::shutdown(fd, SHUT_WR);
    // The service closes its side without an answer once it sees the end.
    char buf[256];
    // Reads until the service closes its side or the connection fails. This waits until the
    // service has dealt with the cut request, so the folder is not looked at too early.
    while (::recv(fd, buf, sizeof buf, 0) > 0) {
    }
    ::close(fd);
  }
  EXPECT_TRUE(kept_files(uploads()).empty());
  EXPECT_EQ(upload(body, biz.owner.access).status, 201);
}

// Every instance on one PostgreSQL database must see the same images.
TEST(UploadDirOption, PostgresNeedsASharedFolderAndImagesGoWhereItSays) {
  auto parse = [](std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", "/srv/mercavolt"});
    // The callback finds nothing for any name it is asked, so the arguments alone decide the
    // result.
    return app::parse_options(args, [](const char*) { return std::nullopt; });
  };
  auto without = parse({"--database-url", "postgresql://mv@db.local/shop", "--outbox-dir", "/m"});
  ASSERT_TRUE(std::holds_alternative<std::string>(without));
  // parse_options gives back either the options or a string with the problem. The string has to
  // name the option that is missing.
  EXPECT_NE(std::get<std::string>(without).find("--upload-dir"), std::string::npos);
  auto with = parse({"--database-url", "postgresql://mv@db.local/shop", "--outbox-dir", "/m",
                     "--upload-dir", "/srv/images"});
  // The text after << is only evaluated when the assertion fails. The result then holds the
  // string, so this get does not throw.
  ASSERT_TRUE(std::holds_alternative<app::Options>(with)) << std::get<std::string>(with);
  EXPECT_EQ(std::get<app::Options>(with).upload_dir, "/srv/images");
  // Without a database URL the folder is optional and stays unset.
  EXPECT_FALSE(std::get<app::Options>(parse({})).upload_dir);
}

TEST_F(UploadApi, ImagesAreKeptInTheFolderTheServiceIsGiven) {
  TempDir shared;
  // The test does not make the images folder itself, so a kept file there also shows that the
  // service creates the folder it is given.
  restart([&](app::Options& o) { o.upload_dir = shared.path() + "/images"; });
  auto biz = register_business("shared");
  Reply up = upload(image_form(fixture("logo.webp")), biz.owner.access);
  ASSERT_EQ(up.status, 201) << up.raw;
  EXPECT_EQ(kept_files(shared.path() + "/images/" + biz.business_id).size(), 1U);
  // The usual folder stays empty, so the option moves the images and does not add a second copy.
  EXPECT_TRUE(kept_files(uploads()).empty());
  EXPECT_EQ(api_->get("/api/v1" + up.body["data"].value("fileUrl", ""), biz.owner.access).raw,
            fixture("logo.webp"));
}

}  // namespace
}  // namespace mv::test
