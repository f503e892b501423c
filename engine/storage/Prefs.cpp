#include "engine/storage/Prefs.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace zn {
namespace fs = std::filesystem;

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "is_text INTEGER NOT NULL, int_value INTEGER, text_value TEXT) WITHOUT ROWID";
}

Prefs::Prefs(const std::string& dataDir) {
    if (dataDir.empty()) {
        openAt(":memory:");
        return;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    path_ = dataDir + "/prefs.sqlite3";
    if (openAt(path_)) return;
    // Damaged or not ours: keep it for inspection and start a fresh store.
    close();
    for (int n = 1;; ++n) {
        const std::string aside = path_ + ".damaged-" + std::to_string(n);
        if (fs::exists(aside, ec)) continue;
        fs::rename(path_, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) fs::rename(path_ + suffix, aside + suffix, ec);
        movedAside_ = aside;
        break;
    }
    logError("preferences store ", path_, " was damaged or not a preferences store; moved aside to ", movedAside_);
    if (!openAt(path_)) {
        logError("cannot open a preferences store at ", path_, "; keeping preferences in memory for this run");
        close();
        openAt(":memory:");
    }
}

Prefs::~Prefs() { close(); }

bool Prefs::openAt(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, 2000);
    if (!looksLikeOurs()) return false;
    // WAL with NORMAL sync: a committed write survives the process being killed.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    prepare();
    return get_ && setInt_ && setText_ && del_;
}

bool Prefs::looksLikeOurs() {
    // Reading the schema fails on a file that is not SQLite at all.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type='table'", -1, &st, nullptr) != SQLITE_OK)
        return false;
    bool ok = true, any = false, ours = false;
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) { ok = false; break; }
        any = true;
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (name && std::string(name) == "prefs") ours = true;
    }
    sqlite3_finalize(st);
    if (!ok || (any && !ours)) return false;
    if (!ours) return true;  // empty database: ours to set up
    sqlite3_stmt* check = nullptr;
    const bool columns = sqlite3_prepare_v2(db_, "SELECT key, is_text, int_value, text_value FROM prefs LIMIT 1", -1,
                                            &check, nullptr) == SQLITE_OK;
    sqlite3_finalize(check);
    if (!columns) return false;
    sqlite3_stmt* qc = nullptr;
    bool healthy = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &qc, nullptr) == SQLITE_OK && sqlite3_step(qc) == SQLITE_ROW) {
        const char* r = reinterpret_cast<const char*>(sqlite3_column_text(qc, 0));
        healthy = r && std::string(r) == "ok";
    }
    sqlite3_finalize(qc);
    return healthy;
}

void Prefs::prepare() {
    sqlite3_prepare_v2(db_, "SELECT is_text, int_value, text_value FROM prefs WHERE key = ?1", -1, &get_, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO prefs (key, is_text, int_value, text_value) VALUES (?1, 0, ?2, NULL) "
                       "ON CONFLICT(key) DO UPDATE SET is_text = 0, int_value = ?2, text_value = NULL",
                       -1, &setInt_, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO prefs (key, is_text, int_value, text_value) VALUES (?1, 1, NULL, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET is_text = 1, int_value = NULL, text_value = ?2",
                       -1, &setText_, nullptr);
    sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del_, nullptr);
}

void Prefs::close() {
    for (sqlite3_stmt** st : {&get_, &setInt_, &setText_, &del_}) {
        if (*st) sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void Prefs::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        logWarn("preferences store: ", sql, ": ", err ? err : "?");
        sqlite3_free(err);
    }
}

std::optional<Prefs::Entry> Prefs::entry(const std::string& key) const {
    if (!get_) return std::nullopt;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    std::optional<Entry> out;
    if (sqlite3_step(get_) == SQLITE_ROW) {
        Entry e;
        e.key = key;
        e.isText = sqlite3_column_int(get_, 0) != 0;
        e.intValue = int(sqlite3_column_int64(get_, 1));
        if (const unsigned char* t = sqlite3_column_text(get_, 2)) e.text = reinterpret_cast<const char*>(t);
        out = std::move(e);
    }
    sqlite3_reset(get_);
    return out;
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    auto e = entry(key);
    return e && !e->isText ? e->intValue : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto e = entry(key);
    return e && e->isText ? e->text : defaultValue;
}

bool Prefs::HasKey(const std::string& key) const { return entry(key).has_value(); }

void Prefs::SetInt(const std::string& key, int value) {
    if (!setInt_) return;
    sqlite3_reset(setInt_);
    sqlite3_bind_text(setInt_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(setInt_, 2, value);
    if (sqlite3_step(setInt_) != SQLITE_DONE) logWarn("preferences store: write of ", key, " failed: ", sqlite3_errmsg(db_));
    sqlite3_reset(setInt_);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    if (!setText_) return;
    sqlite3_reset(setText_);
    sqlite3_bind_text(setText_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(setText_, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(setText_) != SQLITE_DONE) logWarn("preferences store: write of ", key, " failed: ", sqlite3_errmsg(db_));
    sqlite3_reset(setText_);
}

void Prefs::DeleteKey(const std::string& key) {
    if (!del_) return;
    sqlite3_reset(del_);
    sqlite3_bind_text(del_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(del_);
    sqlite3_reset(del_);
}

void Prefs::DeleteAll() {
    if (db_) exec("DELETE FROM prefs");
}

std::vector<Prefs::Entry> Prefs::all() const {
    std::vector<Entry> out;
    sqlite3_stmt* st = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT key, is_text, int_value, text_value FROM prefs ORDER BY key", -1, &st,
                                   nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Entry e;
        e.key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        e.isText = sqlite3_column_int(st, 1) != 0;
        e.intValue = int(sqlite3_column_int64(st, 2));
        if (const unsigned char* t = sqlite3_column_text(st, 3)) e.text = reinterpret_cast<const char*>(t);
        out.push_back(std::move(e));
    }
    sqlite3_finalize(st);
    return out;
}

void Prefs::applicationPause(bool paused) {
    if (paused && db_) exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

Prefs& prefs() {
    if (Engine::exists())
        if (Prefs* p = Engine::current().system<Prefs>()) return *p;
    static Prefs memory("");
    return memory;
}

}  // namespace zn
