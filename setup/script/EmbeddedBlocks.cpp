#include "setup/script/EmbeddedBlocks.h"

#include <zlib.h>

#include "core/Base64.h"
#include "core/Md5.h"
#include "core/Text.h"
#include "core/TextFile.h"
#include "platform/Encoding.h"
#include "platform/FileSystem.h"

namespace setup {
namespace {

// A welcome picture is a screen's worth of pixels; anything inflating beyond this is
// not one.
constexpr std::size_t kMaxPictureBytes = 64u << 20;

enum PictureKind { kBitmap = 1, kMetafile = 2, kIcon = 3, kJpeg = 4, kGif = 5, kPng = 6 };

// The script's encoding: the one its byte-order mark announces; without a mark UTF-8
// when the bytes hold more than ASCII and all of it is valid UTF-8, else the ANSI code
// page.
core::TextEncoding ScriptEncoding(std::string_view bytes, std::size_t* markLength) {
  const core::TextEncoding marked = core::DetectEncoding(bytes, markLength);
  if (marked != core::TextEncoding::kAnsi || core::DecodesToItself(bytes, marked)) return marked;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const core::Utf8Step step = core::DecodeUtf8(bytes, pos);
    if (!step.valid) return core::TextEncoding::kAnsi;
    pos += step.length;
  }
  return core::TextEncoding::kUtf8;
}

// The script's lines as text.
std::vector<std::string> ReadLines(std::string_view bytes) {
  std::size_t markLength = 0;
  const core::TextEncoding encoding = ScriptEncoding(bytes, &markLength);
  std::vector<std::string> lines;
  core::ForEachLine(bytes.substr(markLength), encoding,
                    [&](const core::RawLine& line) { lines.push_back(core::DecodeText(line.content, encoding)); });
  return lines;
}

bool IsLine(const std::string& line, std::string_view marker) {
  return line.size() == marker.size() && core::AsciiUpper(line) == core::AsciiUpper(marker);
}

std::optional<std::string> Inflate(const std::string& compressed) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string out;
  char buffer[1 << 15];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
    if (out.size() > kMaxPictureBytes) status = Z_DATA_ERROR;
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

// Whether the bytes start as a file of that kind does. Metafiles and icons cannot be
// shown here and count as no picture.
bool LooksLike(const std::string& data, int kind) {
  switch (kind) {
    case kBitmap:
      return data.starts_with("BM");
    case kJpeg:
      return data.starts_with("\xFF\xD8\xFF");
    case kGif:
      return data.starts_with("GIF87a") || data.starts_with("GIF89a");
    case kPng:
      return data.starts_with("\x89PNG\r\n\x1A\n");
    default:
      return false;
  }
}

std::string JoinWithCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i != 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

}  // namespace

std::unique_ptr<TWelcomePicture> DecodeWelcomePicture(const std::string& firstLine,
                                                      const std::vector<std::string>& dataLines) {
  const std::string check = firstLine.substr(0, 32);
  const int kind = firstLine.size() > 32 && firstLine[32] >= '0' && firstLine[32] <= '9' ? firstLine[32] - '0' : 0;
  if (check.empty() || dataLines.empty() || kind < kBitmap || kind > kPng) return nullptr;
  const std::string text = JoinWithCrLf(dataLines);
  if (core::AsciiUpper(core::Md5Hex(platform::Utf8ToAnsi(text))) != core::AsciiUpper(check)) return nullptr;
  std::optional<std::string> data = Inflate(core::Base64Decode(text));
  if (!data || !LooksLike(*data, kind)) return nullptr;
  auto picture = std::make_unique<TWelcomePicture>();
  picture->kind = kind;
  picture->data = std::move(*data);
  return picture;
}

void ReadEmbeddedBlocks(const std::string& scriptFile, TSetupEngine& engine) {
  const std::optional<std::string> bytes = platform::ReadFileBytes(scriptFile);
  if (!bytes) return;
  const std::vector<std::string> lines = ReadLines(*bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsLine(lines[i], "[Licens Agreement]")) {
      std::vector<std::string> agreement;
      for (++i; i < lines.size() && !IsLine(lines[i], "[End Licens Agreement]"); ++i)
        agreement.push_back(lines[i]);
      engine.LicensAgreement = std::move(agreement);
    } else if (IsLine(lines[i], "[WIMG]")) {
      engine.SetWelcomePicture(nullptr);
      std::vector<std::string> block;
      for (++i; i < lines.size() && !IsLine(lines[i], "[End WIMG]"); ++i) block.push_back(lines[i]);
      if (block.empty()) continue;
      const std::vector<std::string> data(block.begin() + 1, block.end());
      if (auto picture = DecodeWelcomePicture(block.front(), data)) {
        engine.SetWelcomePicture(std::move(picture));
        engine.ShowWelcomePicture = true;
      }
    }
  }
}

}  // namespace setup
