/*
 * Keeps integer and text preferences in one SQLite table and settles at construction which store
 * the run uses: the existing file, a copy restored from the backup, a new file, or memory.
 * checkStore() steers that choice: a good writable store goes to startWriting(), which upgrades
 * the table and prepares the statements, and a damaged one to handleDamage(). Rows carry a digest
 * written with their value, so zn_row_check must be registered on a connection before SQL there
 * names it. Getters go through entry() and readRow(), setters through step(), on prepared
 * statements that close() finalizes.
 */
#include "engine/storage/Prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/AtomicFile.h"

namespace zn {
namespace fs = std::filesystem;

namespace {
// row_check is a digest of the row's other columns (zn_row_check below), so damage that
// turns one valid value into another, or one key into another, is still seen.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "is_text INTEGER NOT NULL, int_value INTEGER, text_value TEXT, row_check INTEGER) WITHOUT ROWID";
// Stores from before row_check get the column and every row its check in one transaction;
// their rows are checked from then on.
constexpr const char* kAddRowCheck =
    "BEGIN IMMEDIATE; ALTER TABLE prefs ADD COLUMN row_check INTEGER; "
    "UPDATE prefs SET row_check = zn_row_check(key, is_text, int_value, text_value); COMMIT";
// Rows put in by another tool have no check; they get one (their values are still checked
// one by one as they are read).
constexpr const char* kFillRowCheck =
    "UPDATE prefs SET row_check = zn_row_check(key, is_text, int_value, text_value) WHERE row_check IS NULL";
// The table as SQLite keeps its text: what this game makes now (and what adding the column
// to an older store gives), and the older store's. Any other text is damage: a changed
// column name would otherwise pass for an older store and have its damaged rows re-checked.
constexpr const char* kStoredSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, is_text INTEGER NOT NULL, int_value INTEGER, "
    "text_value TEXT, row_check INTEGER) WITHOUT ROWID";
// checkStore compares these texts character for character. A change to kSchema therefore needs the
// same change in kStoredSchema, or a store just made by createFresh() would fail its own check. A
// store with the older text skips the digest check, having no digests, and gets its column in
// startWriting().
constexpr const char* kStoredSchemaBeforeRowCheck =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, is_text INTEGER NOT NULL, int_value INTEGER, "
    "text_value TEXT) WITHOUT ROWID";

const char* kNoticeReadOnly = "Progress cannot be saved: the game's data folder is read-only";
const char* kNoticeRestored = "Saved progress was damaged: restored from the last good copy";
const char* kNoticeLost = "Saved progress was damaged and no good copy was left: starting afresh (the old file is kept)";
// Also used when no store can be created or a damaged one cannot be moved aside, since progress is
// then in memory as well.
const char* kNoticeUnreadable = "Saved progress cannot be read right now: nothing will be saved this run";

// Damaged lets the constructor move the file aside and replace it; Unreadable makes it leave the
// file alone and use memory.
enum class Health { Good, Damaged, Unreadable };

// FNV-1a over each column's type and bytes: any change to a row changes its digest.
void rowCheck(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The stored digests depend on these constants, the column order and the way each type is
    // mixed. Changing any of them makes existing rows mismatch, and checkStore would then call
    // their store damaged.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (int i = 0; i < argc; ++i) {
        // Mixing in the type keeps the integer 1 apart from the text "1", and NULL, which adds
        // nothing more, apart from empty text.
        const unsigned char type = static_cast<unsigned char>(sqlite3_value_type(argv[i]));
        mix(&type, 1);
        if (type == SQLITE_INTEGER) {
            const int64_t v = sqlite3_value_int64(argv[i]);
            mix(&v, sizeof v);
        } else if (type == SQLITE_FLOAT) {
            const double v = sqlite3_value_double(argv[i]);
            mix(&v, sizeof v);
        } else if (type != SQLITE_NULL) {
            // The value is fetched before its length is asked for, because fetching it as text may
            // convert it and change the byte count.
            const void* bytes = type == SQLITE_BLOB ? sqlite3_value_blob(argv[i]) : sqlite3_value_text(argv[i]);
            mix(bytes, size_t(sqlite3_value_bytes(argv[i])));
        }
    }
    sqlite3_result_int64(ctx, int64_t(h));
}

// SQL functions belong to one connection, so each connection that runs a statement naming
// zn_row_check needs this first. checkStore calls it as well as openAt, because restoreBackup
// passes in a connection it opened itself.
void addRowCheckFunction(sqlite3* db) {
    sqlite3_create_function(db, "zn_row_check", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, rowCheck, nullptr, nullptr);
}

bool hasColumn(sqlite3* db, const char* column) {
    sqlite3_stmt* st = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs')", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            if (const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(st, 0)); n && std::string(n) == column)
                found = true;
    sqlite3_finalize(st);
    return found;
}

// Whether `db` holds a healthy preferences store. Unreadable means "cannot tell now" (the
// file is locked, say): such a store is left where it is, not called damaged.
Health checkStore(sqlite3* db, std::string* why) {
    sqlite3_stmt* st = nullptr;
    auto verdict = [&](int rc) {
        if (why) *why = sqlite3_errmsg(db);
        return rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_CANTOPEN || rc == SQLITE_IOERR ? Health::Unreadable
                                                                                                          : Health::Damaged;
    };
    int rc = sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type='table'", -1, &st, nullptr);
    // The low byte of an extended result code is the primary code, which is what verdict compares
    // with.
    if (rc != SQLITE_OK) return verdict(sqlite3_extended_errcode(db) & 0xff);
    bool ours = false;
    std::string schema;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (name && std::string(name) == "prefs") {
            ours = true;
            const char* sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            schema = sql ? sql : "";
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return verdict(rc & 0xff);
    // A store this game wrote always has its table (it is made before the file gets its
    // name): a file without one is a damaged store (empty, truncated, table dropped) or
    // someone else's database.
    if (!ours) {
        if (why) *why = "it has no prefs table";
        return Health::Damaged;
    }
    const bool checked = schema == kStoredSchema;
    if (!checked && schema != kStoredSchemaBeforeRowCheck) {
        if (why) *why = "its prefs table is not the one this game makes: " + schema;
        return Health::Damaged;
    }
    if (sqlite3_prepare_v2(db, "SELECT key, is_text, int_value, text_value FROM prefs LIMIT 1", -1, &st, nullptr) != SQLITE_OK) {
        if (why) *why = std::string("its prefs table has other columns: ") + sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return Health::Damaged;
    }
    sqlite3_finalize(st);
    // Every row whose digest no longer matches it: changed on the disk, not by the game.
    if (checked) {
        addRowCheckFunction(db);
        // -1 stands for a query that could not run and 0 for a store whose digests all match, so
        // anything but 0 is reported as damage.
        int changed = -1;
        // IS NOT compares NULL as a value, so the result is never NULL. Rows without a digest are
        // passed over here and get one from kFillRowCheck in startWriting().
        if (sqlite3_prepare_v2(db,
                               "SELECT count(*) FROM prefs WHERE row_check IS NOT NULL AND "
                               "row_check IS NOT zn_row_check(key, is_text, int_value, text_value)",
                               -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            changed = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        if (changed != 0) {
            if (why) *why = changed < 0 ? std::string(sqlite3_errmsg(db)) : str(changed, " row(s) no longer match their check");
            return Health::Damaged;
        }
    }
    std::string result;
    // A sound database answers with the single row "ok". Any other first row, or a failure to run
    // the check, becomes the reason in `why`.
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        result = r ? r : "";
    } else {
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    if (result == "ok") return Health::Good;
    // One log line: SQLite lists each problem on a line of its own.
    std::replace(result.begin(), result.end(), '\n', ' ');
    if (why) *why = "integrity check: " + result;
    return Health::Damaged;
}

// `sql` may hold several statements; sqlite3_exec stops at the first that fails, so a transaction
// begun earlier in the same text stays open and the caller has to roll it back. `error` is written
// only on failure.
bool execOn(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* err = nullptr;
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK;
    if (!ok && error) *error = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    return ok;
}

// Copies every page of `from` into a new database file at `to` (SQLite's online backup),
// as a self-contained rollback-journal file.
bool copyDatabase(sqlite3* from, const std::string& to, std::string* error) {
    // A journal left by a copy that was killed would be rolled into the new file: clear it too.
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(to + suffix, ec);
    sqlite3* dst = nullptr;
    if (sqlite3_open_v2(to.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        if (error) *error = dst ? sqlite3_errmsg(dst) : "out of memory";
        // SQLite usually hands back a connection even when opening fails, and it must still be
        // closed; closing null does nothing.
        sqlite3_close(dst);
        return false;
    }
    bool ok = false;
    if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", from, "main")) {
        // A page count of -1 copies the whole database in one call, so anything but SQLITE_DONE
        // means the copy is incomplete.
        const int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        // The copied header carries the source's WAL setting. Switching to DELETE leaves one file
        // that needs no WAL beside it, so the callers can rename it alone.
        ok = rc == SQLITE_DONE && execOn(dst, "PRAGMA journal_mode=DELETE", error);
        if (rc != SQLITE_DONE && error) *error = sqlite3_errstr(rc);
    } else if (error) {
        *error = sqlite3_errmsg(dst);
    }
    sqlite3_close(dst);
    // A partial copy must not remain under a name that could later be taken for a finished one.
    if (!ok) fs::remove(to, ec);
    return ok;
}

const char* columnKind(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a real number";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "a blob";
        default: return "null";
    }
}

// A URI for opening a file that nothing may write, not even a WAL index beside it.
std::string immutableUri(const std::string& path) {
    // In a URI a '?' would start the query, a '#' the fragment and a '%' an escape, so these bytes
    // are written as hex. "/a b" becomes "file:/a%20b?immutable=1".
    std::string uri = "file:";
    for (unsigned char ch : path) {
        if (ch == '%' || ch == '?' || ch == '#' || ch < 0x20 || ch == ' ') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            uri += buf;
        } else {
            uri += char(ch);
        }
    }
    return uri + "?immutable=1";
}

bool canWrite(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

}  // namespace

// An empty `dataDir` asks for a store in memory. Otherwise the outcomes are: a read-only place is
// read if its store is good, a missing store is created, a good one is opened for writing, an
// unreadable one is left untouched, and a damaged one goes to handleDamage(). Where no file can be
// used, the run falls back to memory, and apart from the empty `dataDir` case notice_ then says
// that progress will not be saved.
Prefs::Prefs(const std::string& dataDir) {
    if (dataDir.empty()) {
        openInMemory();
        return;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    path_ = dataDir + "/prefs.sqlite3";
    const bool existed = fs::exists(path_, ec);
    // The folder counts as well as the file, because SQLite creates its journal, WAL and index
    // files beside the database.
    readOnly_ = !canWrite(dataDir) || (existed && !canWrite(path_));
    if (readOnly_) {
        std::string why = "there is no store yet";
        // A WAL database in a folder where no index file can be made opens only as immutable.
        if (existed && ((openAt(path_, true) && checkStore(db_, &why) == Health::Good) ||
                        (close(), openAt(immutableUri(path_), true) && checkStore(db_, &why) == Health::Good))) {
            prepare();
            logWarn("preferences store ", path_, " is in a read-only place: progress is read but not saved this run");
        } else {
            close();
            logError("preferences store ", path_, " cannot be used (", why,
                     ") and the folder is read-only, so it is left as it is; progress is kept in memory for this run");
            openInMemory();
        }
        notice_ = kNoticeReadOnly;
        return;
    }
    if (!existed) {
        if (!createFresh()) {
            logError("cannot create a preferences store at ", path_, "; keeping preferences in memory for this run");
            openInMemory();
            notice_ = kNoticeUnreadable;
        }
        return;
    }
    std::string why;
    const Health h = openAt(path_, false) ? checkStore(db_, &why) : Health::Damaged;
    // When the open itself failed, checkStore never ran and `why` is empty; the connection kept in
    // db_ still holds the message.
    if (why.empty() && db_) why = sqlite3_errmsg(db_);
    if (h == Health::Good) {
        startWriting();
        return;
    }
    // The connection must be gone before handleDamage renames the file or openInMemory opens
    // another.
    close();
    if (h == Health::Unreadable) {
        logError("preferences store ", path_, " cannot be read now (", why,
                 "); it is left as it is and progress is kept in memory for this run");
        openInMemory();
        notice_ = kNoticeUnreadable;
        return;
    }
    handleDamage(why);
}

Prefs::~Prefs() { close(); }

// Needs db_ open for writing on a store that has the prefs table. The order matters: the column
// must exist before kFillRowCheck updates it and before prepare() compiles the upserts that name
// it.
void Prefs::startWriting() {
    // WAL with NORMAL sync: a committed write survives the process being killed.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // All or nothing: a failed step leaves the transaction open, so it is rolled back.
    if (!hasColumn(db_, "row_check") && !exec(kAddRowCheck)) exec("ROLLBACK");
    exec(kFillRowCheck);
    prepare();
}

// Closes whatever was open first, so it can be called after a failed attempt at a file. What is
// written here is lost when the connection closes.
void Prefs::openInMemory() {
    close();
    openAt(":memory:", false);
    exec(kSchema);
    startWriting();
    inMemory_ = true;
}

// Overwrites db_, so an earlier connection must be closed first. After a failure db_ may still
// hold a connection, which supplies the error message and is released by close().
bool Prefs::openAt(const std::string& path, bool readOnly) {
    // SQLITE_OPEN_URI only affects names that begin with "file:", so the same read-only call takes
    // both a plain path and the result of immutableUri().
    const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) return false;
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    addRowCheckFunction(db_);
    return true;
}

bool Prefs::createFresh() {
    // Made under a temporary name and renamed: a file named prefs.sqlite3 always has its
    // table, so one without is known to be damaged.
    const std::string temp = path_ + ".new";
    std::error_code ec;
    // Side files left by an interrupted attempt would otherwise be taken as belonging to the new
    // database.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(temp + suffix, ec);
    std::string error;
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              execOn(db, kSchema, &error);
    // Closed before the rename, so that the table is fully in the file that gets the final name.
    sqlite3_close(db);
    ok = ok && replaceFileDurably(temp, path_, &error);
    if (!ok) {
        logError("preferences store ", path_, ": cannot create it: ", error);
        return false;
    }
    // The new store is opened under its real name and checked like any other. On failure db_ may
    // stay open; both callers then go to openInMemory(), which closes it.
    if (!openAt(path_, false) || checkStore(db_, &error) != Health::Good) return false;
    startWriting();
    return true;
}

void Prefs::handleDamage(const std::string& why) {
    // Kept for inspection (and for a person to recover by hand), never overwritten.
    std::error_code ec;
    // Takes the first free number: with ".damaged-1" present the store becomes ".damaged-2". A
    // failed rename ends the loop with movedAside_ still empty, which the code below takes as the
    // sign that the file is still in place.
    for (int n = 1;; ++n) {
        const std::string aside = path_ + ".damaged-" + std::to_string(n);
        if (fs::exists(aside, ec)) continue;
        fs::rename(path_, aside, ec);
        if (ec) break;
        // The side files move under the matching name, so SQLite still pairs them with the damaged
        // store and not with the new one made at path_.
        for (const char* suffix : {"-wal", "-shm"})
            if (fs::exists(path_ + suffix)) fs::rename(path_ + suffix, aside + suffix, ec);
        movedAside_ = aside;
        break;
    }
    if (movedAside_.empty()) {
        logError("preferences store ", path_, " is damaged (", why, ") and cannot be moved aside (", ec.message(),
                 "); progress is kept in memory for this run");
        openInMemory();
        notice_ = kNoticeUnreadable;
        return;
    }
    logError("preferences store ", path_, " is damaged (", why, "); moved aside to ", movedAside_);
    // The backup is tried before a fresh store is created, since a fresh store would lose the
    // progress the backup holds.
    if (restoreBackup()) {
        restored_ = true;
        logWarn("preferences store restored from the last good copy ", backupPath());
        notice_ = kNoticeRestored;
        return;
    }
    if (!createFresh()) {
        openInMemory();
        notice_ = kNoticeUnreadable;
        return;
    }
    logError("preferences: no good copy to restore; progress starts afresh (the damaged store is kept as ", movedAside_, ")");
    notice_ = kNoticeLost;
}

// Copies the backup and does not move it, so it is still there if a later step fails. The copy is
// completed under a temporary name before it takes path_. Returns false with db_ closed, as
// createFresh() needs it to be.
bool Prefs::restoreBackup() {
    const std::string backup = backupPath();
    std::error_code ec;
    if (!fs::exists(backup, ec)) return false;
    sqlite3* src = nullptr;
    std::string why, error;
    bool ok = sqlite3_open_v2(backup.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              checkStore(src, &why) == Health::Good;
    if (!ok) {
        logError("preferences: the last good copy ", backup, " is not usable either (", why.empty() ? sqlite3_errmsg(src) : why, ")");
        sqlite3_close(src);
        return false;
    }
    const std::string temp = path_ + ".new";
    ok = copyDatabase(src, temp, &error) && replaceFileDurably(temp, path_, &error);
    sqlite3_close(src);
    if (!ok) {
        logError("preferences: cannot restore the last good copy: ", error);
        return false;
    }
    if (!openAt(path_, false) || checkStore(db_, &why) != Health::Good) {
        close();
        return false;
    }
    startWriting();
    return true;
}

// Copies through the live connection, so committed writes that are still only in the WAL are
// included. The previous backup stays in place until the new copy is complete and replaces it.
bool Prefs::saveBackup() {
    if (!db_ || !savesToDisk()) return false;
    std::string why;
    // Only a healthy store replaces the last good copy.
    if (checkStore(db_, &why) != Health::Good) {
        logError("preferences: not backing up ", path_, ": ", why);
        return false;
    }
    const std::string temp = backupPath() + ".new";
    std::string error;
    if (!copyDatabase(db_, temp, &error) || !replaceFileDurably(temp, backupPath(), &error)) {
        logWarn("preferences: cannot write the last good copy ", backupPath(), ": ", error);
        return false;
    }
    return true;
}

// Each upsert stores the value and its digest in one statement, so the two cannot come apart;
// SetInt("coins", 5) digests "coins", 0, 5 and NULL, just what the row holds. On an older
// read-only store without row_check the upserts fail to compile and stay null, and the setters
// then return false.
void Prefs::prepare() {
    sqlite3_prepare_v2(db_, "SELECT is_text, int_value, text_value FROM prefs WHERE key = ?1", -1, &get_, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO prefs (key, is_text, int_value, text_value, row_check) "
                       "VALUES (?1, 0, ?2, NULL, zn_row_check(?1, 0, ?2, NULL)) "
                       "ON CONFLICT(key) DO UPDATE SET is_text = 0, int_value = ?2, text_value = NULL, "
                       "row_check = zn_row_check(?1, 0, ?2, NULL)",
                       -1, &setInt_, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO prefs (key, is_text, int_value, text_value, row_check) "
                       "VALUES (?1, 1, NULL, ?2, zn_row_check(?1, 1, NULL, ?2)) "
                       "ON CONFLICT(key) DO UPDATE SET is_text = 1, int_value = NULL, text_value = ?2, "
                       "row_check = zn_row_check(?1, 1, NULL, ?2)",
                       -1, &setText_, nullptr);
    sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del_, nullptr);
}

// Statements go first, because sqlite3_close refuses to close a connection that still has any.
// Setting the pointers to null makes a second call harmless and turns the getters and setters into
// no-ops.
void Prefs::close() {
    for (sqlite3_stmt** st : {&get_, &setInt_, &setText_, &del_}) {
        if (*st) sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool Prefs::exec(const char* sql) {
    if (!db_) return false;
    std::string error;
    if (execOn(db_, sql, &error)) return true;
    logWarn("preferences store: ", sql, ": ", error);
    return false;
}

// Takes a statement that is already bound and returns no rows, so SQLITE_DONE is success; deleting
// a key that does not exist succeeds too. The message is read before the reset, and the reset ends
// the statement so that it holds no lock.
bool Prefs::step(sqlite3_stmt* st, const std::string& key) const {
    const int rc = sqlite3_step(st);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) logWarn("preferences store: write of ", key, " failed: ", readOnly_ ? "the store is read-only" : sqlite3_errmsg(db_));
    sqlite3_reset(st);
    return ok;
}

// `first` is the column index of is_text, with the integer and the text in the two columns after
// it: 0 for the get_ statement, 1 in all(), where the key comes first.
Prefs::Entry Prefs::readRow(sqlite3_stmt* st, int first) const {
    // Only values the game itself writes pass: anything else is a damaged value.
    Entry e;
    // The types are examined because SQLite converts silently: text such as "abc" read as an
    // integer would come back as 0 and pass for a real value.
    const int kindType = sqlite3_column_type(st, first);
    const int64_t kind = sqlite3_column_int64(st, first);
    if (kindType != SQLITE_INTEGER || (kind != 0 && kind != 1)) {
        e.damage = str("its kind is ", columnKind(kindType), kindType == SQLITE_INTEGER ? str(" ", kind) : "");
        return e;
    }
    e.isText = kind == 1;
    if (e.isText) {
        const int type = sqlite3_column_type(st, first + 2);
        if (type != SQLITE_TEXT) {
            e.damage = str("its text is stored as ", columnKind(type));
            return e;
        }
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, first + 2));
        e.text.assign(t ? t : "", size_t(sqlite3_column_bytes(st, first + 2)));
        return e;
    }
    const int type = sqlite3_column_type(st, first + 1);
    if (type != SQLITE_INTEGER) {
        e.damage = str("its integer is stored as ", columnKind(type));
        return e;
    }
    const int64_t v = sqlite3_column_int64(st, first + 1);
    // The column holds 64 bits but GetInt returns an int, so 2147483648, one past INT_MAX, is
    // reported as damage and not cut down.
    if (v < INT_MIN || v > INT_MAX) {
        e.damage = str("its integer ", v, " is beyond 32 bits");
        return e;
    }
    e.intValue = int(v);
    return e;
}

// nullopt means there is no row or no usable statement. A row that cannot be trusted still gives
// an Entry, with the reason in `damage`.
std::optional<Prefs::Entry> Prefs::entry(const std::string& key) const {
    if (!get_) return std::nullopt;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    std::optional<Entry> out;
    if (sqlite3_step(get_) == SQLITE_ROW) {
        Entry e = readRow(get_, 0);
        e.key = key;
        out = std::move(e);
    }
    // Ends the read, so that the statement does not hold a read transaction open between calls.
    sqlite3_reset(get_);
    return out;
}

namespace {
// One warning per damaged key and run: reads happen every frame in places.
void warnDamaged(const std::string& key, const std::string& damage, const std::string& fallback) {
    static std::set<std::string> warned;
    if (warned.insert(key).second)
        logWarn("preferences: \"", key, "\" holds a damaged value (", damage, "); using ", fallback);
}
}  // namespace

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    auto e = entry(key);
    // Nothing is converted between kinds: a key stored as text gives the default here, as an
    // integer key does in GetString.
    if (!e || e->isText) return defaultValue;
    if (!e->damage.empty()) {
        warnDamaged(key, e->damage, std::to_string(defaultValue));
        return defaultValue;
    }
    return e->intValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto e = entry(key);
    if (!e || !e->isText) return defaultValue;
    if (!e->damage.empty()) {
        warnDamaged(key, e->damage, "\"" + defaultValue + "\"");
        return defaultValue;
    }
    return e->text;
}

// A key whose value is damaged still counts as present, although the getters return the default
// for it.
bool Prefs::HasKey(const std::string& key) const { return entry(key).has_value(); }

bool Prefs::SetInt(const std::string& key, int value) {
    if (!setInt_) return false;
    sqlite3_reset(setInt_);
    sqlite3_bind_text(setInt_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(setInt_, 2, value);
    return step(setInt_, key);
}

bool Prefs::SetString(const std::string& key, const std::string& value) {
    if (!setText_) return false;
    sqlite3_reset(setText_);
    sqlite3_bind_text(setText_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    // The length is passed explicitly and data() is never null, so an empty string is stored as
    // empty text and not as NULL, which readRow would report as damage.
    sqlite3_bind_text(setText_, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    return step(setText_, key);
}

bool Prefs::DeleteKey(const std::string& key) {
    if (!del_) return false;
    sqlite3_reset(del_);
    sqlite3_bind_text(del_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    return step(del_, key);
}

bool Prefs::DeleteAll() { return exec("DELETE FROM prefs"); }

// Returns rows in key order and includes damaged ones, so a caller must look at `damage` before
// using a value. It uses a statement of its own and leaves get_ alone.
std::vector<Prefs::Entry> Prefs::all() const {
    std::vector<Entry> out;
    sqlite3_stmt* st = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT key, is_text, int_value, text_value FROM prefs ORDER BY key", -1, &st,
                                   nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Entry e = readRow(st, 1);
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        e.key.assign(k ? k : "", size_t(sqlite3_column_bytes(st, 0)));
        out.push_back(std::move(e));
    }
    sqlite3_finalize(st);
    return out;
}

void Prefs::applicationPause(bool paused) {
    // Moves the WAL's content into the main file and cuts the WAL to zero length, so the main file
    // is up to date while the game is in the background.
    if (paused && db_ && !readOnly_) exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

Prefs& prefs() {
    if (Engine::exists())
        if (Prefs* p = Engine::current().system<Prefs>()) return *p;
    // Made on first use and kept until the process ends. Values written here stay in memory and
    // are not carried over to a Prefs system that appears later.
    static Prefs memory("");
    return memory;
}

}  // namespace zn
