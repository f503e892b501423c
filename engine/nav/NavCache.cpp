/*
 * Packs a baked navmesh tile into a checked file image and unpacks it again. Writing puts a header
 * in front of the payload and stores both in one go; reading tests the header field by field, then
 * the checksum, and only then hands the payload to the mesh. The source digest ties both
 * directions together: a file opens only for the value it was written with.
 */
#include "engine/nav/NavCache.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/AtomicFile.h"

namespace zn {
namespace {

constexpr char kMagic[8] = {'Z', 'N', 'N', 'A', 'V', 'M', 'S', 'H'};
// Bump when the header or the way the payload is made changes.
constexpr uint32_t kFormatVersion = 1;
// Far more than any level's tile; a bigger size field is damage.
constexpr uint64_t kMaxPayload = 256ull << 20;

// Copied to and from the file as raw memory, so field order and sizes are the file format and
// numbers are in the machine's own byte order.
struct Header {
    char magic[8];
    uint32_t formatVersion;
    uint32_t headerSize;
    uint64_t source;
    uint64_t payloadSize;
    uint64_t checksum;
};
static_assert(sizeof(Header) == 40, "the cache header is a fixed 40 bytes");

// The state carries over between mix() calls, so the order in which values are mixed matters.
struct Fnv1a {
    uint64_t h = 1469598103934665603ull;
    void mix(const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
};

uint64_t checksum(const unsigned char* p, size_t n) {
    Fnv1a f;
    f.mix(p, n);
    return f.h;
}

bool reject(std::string* why, const std::string& what) {
    if (why) *why = what;
    return false;
}

}  // namespace

uint64_t navCacheSource(const NavGeometry& geometry, const NavBakeSettings& settings) {
    Fnv1a f;
    const uint64_t g = geometry.hash();
    f.mix(&g, sizeof g);
    // Mixed as raw bytes, so whatever the struct holds counts, padding included.
    f.mix(&settings, sizeof settings);
    f.mix(&kFormatVersion, sizeof kFormatVersion);
    return f.h;
}

std::vector<unsigned char> encodeNavCache(uint64_t source, const std::vector<unsigned char>& payload) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.formatVersion = kFormatVersion;
    h.headerSize = sizeof(Header);
    h.source = source;
    h.payloadSize = payload.size();
    h.checksum = checksum(payload.data(), payload.size());
    // A payload of 1000 bytes gives a file of 1040. An empty one gives a bare header, which
    // decodeNavCache() refuses.
    std::vector<unsigned char> out(sizeof h + payload.size());
    std::memcpy(out.data(), &h, sizeof h);
    if (!payload.empty()) std::memcpy(out.data() + sizeof h, payload.data(), payload.size());
    return out;
}

bool decodeNavCache(const std::vector<unsigned char>& file, uint64_t source, std::vector<unsigned char>* payload,
                    std::string* why) {
    // Must come first: the copy below reads a whole header.
    if (file.size() < sizeof(Header)) return reject(why, str("shorter than its header (", file.size(), " bytes)"));
    Header h;
    std::memcpy(&h, file.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return reject(why, "not a navmesh cache file");
    if (h.formatVersion != kFormatVersion || h.headerSize != sizeof(Header))
        return reject(why, str("cache format ", h.formatVersion, ", this build reads ", kFormatVersion));
    if (h.source != source) return reject(why, "baked from other geometry or settings");
    // The size has to match exactly: a 1040-byte file must claim 1000. This comes before the
    // checksum, which reads as many bytes as the header says.
    if (h.payloadSize == 0 || h.payloadSize > kMaxPayload || h.payloadSize != file.size() - sizeof h)
        return reject(why, str("payload of ", file.size() - sizeof h, " bytes, header says ", h.payloadSize));
    const unsigned char* body = file.data() + sizeof h;
    if (checksum(body, size_t(h.payloadSize)) != h.checksum) return reject(why, "checksum mismatch");
    if (payload) payload->assign(body, body + h.payloadSize);
    return true;
}

// Missing means the file could not be opened, and leaves `why` and the mesh alone. A rejection by
// decodeNavCache() leaves the mesh alone too, but one by mesh.load() leaves it empty, because
// load() clears first.
NavCacheRead readNavCache(const std::string& path, uint64_t source, NavMesh& mesh, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return NavCacheRead::Missing;
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> payload;
    if (!decodeNavCache(file, source, &payload, why)) return NavCacheRead::Rejected;
    if (!mesh.load(payload, why)) return NavCacheRead::Rejected;
    return NavCacheRead::Loaded;
}

bool writeNavCache(const std::string& path, uint64_t source, const std::vector<unsigned char>& payload, std::string* why) {
    const std::vector<unsigned char> bytes = encodeNavCache(source, payload);
    return writeFileAtomic(path, bytes.data(), bytes.size(), why);
}

}  // namespace zn
