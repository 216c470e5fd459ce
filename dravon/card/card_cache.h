#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dravon/card/card.h"
#include "dravon/card/file_result.h"
#include "dravon/card/progress.h"

namespace dravon {

inline constexpr std::string_view kReadingCardCache = "Reading QDX file";
// The archive's failure texts; %1 is the file's path.
inline constexpr std::string_view kArchivePastEnd =
    "An attempt was made to access %1 past its end.";
inline constexpr std::string_view kArchiveBadFormat = "%1 has a bad format.";
inline constexpr std::string_view kArchiveUnexpectedObject = "%1 contained an unexpected object.";
inline constexpr std::string_view kArchiveBadSchema = "%1 contains an incorrect schema.";
inline constexpr std::string_view kDiskFull = "Destination disk drive is full.";
inline constexpr std::string_view kWriteFailed = "An unexpected error occurred while accessing %1.";
inline constexpr std::string_view kCardTooLarge =
    "%1 is too large to show at this resolution. Choose a coarser one under Config > Resolution "
    "and open the card again.";

// The side images a card may ask for. Each is at most 32767 pixels on a side, the 16-bit plane
// the coordinates live in, and the three images (front, back, composite, 4 bytes a pixel) take at
// most 1 GiB together: what the program could ever hold as the 32-bit program it was, and enough
// for the largest real card at the default resolution 3 (30000 x 20000 units: 800 MB). A card
// cache cannot make the program allocate more, whatever rectangle it claims.
inline constexpr int64_t kMaxSideImageEdge = 32767;
inline constexpr int64_t kSideImagesBudget = int64_t{1} << 30;
inline constexpr int64_t kSideImageCount = 3;
inline constexpr int64_t kSideImageBytesPerPixel = 4;

// Whether side images `width` x `height` pixels stay within the bounds above. An empty size
// fits: no image is built for it.
[[nodiscard]] bool sideImagesFit(int64_t width, int64_t height);
// The same for a card rectangle in card units loaded at `resolution`.
[[nodiscard]] bool sideImagesFit(const CardRect& cardUnits, int32_t resolution);

inline constexpr std::string_view kClassDevice = "CDev";
inline constexpr std::string_view kClassTestPoint = "CTp";
inline constexpr std::string_view kClassVia = "CVia";
inline constexpr std::string_view kClassPad = "CPad";
inline constexpr std::string_view kClassLine = "CLine";
inline constexpr std::string_view kClassShape = "CShape";

// The cache's bytes for the geometry as it stands (a freshly converted card, in card units).
[[nodiscard]] std::string encodeCardCache(const CardGeometry& card);

// Writes the card cache at `path`, through a temporary file beside it that replaces the old
// file only once it is complete. A file that cannot be created fails without a message; a
// failed write gives the file-error text.
FileResult writeCardCache(const CardGeometry& card, const std::string& path);

enum class CacheError {
  kNone,
  kCannotOpen,
  kPastEnd,
  kBadFormat,
  kUnexpectedObject,
  kBadSchema,
  kTooLarge,  // side images beyond sideImagesFit at this resolution
};

// Reads cache bytes into a geometry of its own, dividing by the card's resolution, and hands it
// to the card whole; then recomputes the assembly flags, the device bounds and the layer flags.
// On a format error, or a card whose side images would not fit, the model is cleared and the
// error returned.
[[nodiscard]] CacheError decodeCardCache(Card& card, std::string_view bytes);

// Reads the card cache at `path` ("Reading QDX file"); a format error, or a card too large for
// its side images at this resolution, gives a message naming the file.
FileResult readCardCache(Card& card, const std::string& path, ProgressReport* progress = nullptr);

}  // namespace dravon
