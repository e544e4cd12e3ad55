#pragma once

// Constants of the database engine: field types, field attributes, open options, and the engine error
// numbers (the Jet numbers where the callers rely on them).
namespace dao {

// Field types.
constexpr short dbBoolean = 1;
constexpr short dbByte = 2;
constexpr short dbInteger = 3;
constexpr short dbLong = 4;
constexpr short dbCurrency = 5;
constexpr short dbSingle = 6;
constexpr short dbDouble = 7;
constexpr short dbDate = 8;
constexpr short dbText = 10;
constexpr short dbLongBinary = 11;
constexpr short dbMemo = 12;

// Field attributes.
constexpr long dbFixedField = 0x1;
constexpr long dbVariableField = 0x2;
constexpr long dbAutoIncrField = 0x10;
constexpr long dbUpdatableField = 0x20;

// Record-set types and edit modes.
constexpr int dbOpenDynaset = 2;
constexpr int dbEditNone = 0;
constexpr int dbEditInProgress = 1;
constexpr int dbEditAdd = 2;

// Database options and the general locale text.
constexpr int dbVersion40 = 64;
inline constexpr const char* dbLangGeneral = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// Engine error numbers. The text of error N is string 60000 + N of the string table.
enum Error : long {
    ErrGeneric = 3000,
    ErrInvalidArgument = 3001,
    ErrUpdateWithoutEdit = 3020,
    ErrNoCurrentRecord = 3021,
    ErrDuplicateValue = 3022,
    ErrFileNotFound = 3024,
    ErrDiskFull = 3026,
    ErrReadOnly = 3027,
    ErrWrongPassword = 3031,
    ErrOutOfMemory = 3035,
    ErrIoError = 3043,
    ErrInvalidPath = 3044,
    ErrFileLocked = 3045,
    ErrNullInIndex = 3058,
    ErrCancelled = 3059,
    ErrTableNotFound = 3078,
    ErrDamaged = 3049,
    ErrCannotOpen = 3051,
    ErrUnknownField = 3070,
    ErrCriteriaSyntax = 3077,
    ErrTableExists = 3010,
    ErrInvalidName = 3125,
    ErrUnsupportedQuery = 3131,
    ErrRecordDeleted = 3167,
    ErrFieldTooSmall = 3163,
    ErrFieldExists = 3191,
    ErrDatabaseExists = 3204,
    ErrNotSupported = 3251,
    ErrNoFields = 3264,
    ErrItemNotFound = 3265,
    ErrPrimaryExists = 3283,
    ErrIndexExists = 3284,
    ErrRequired = 3314,
    ErrZeroLength = 3315,
    ErrUnrecognizedFormat = 3343,
    ErrObjectClosed = 3420,
    ErrConversion = 3421,
    // Numbers of this engine without a counterpart: a file without key opened with a password (a keyed
    // file must never be replaced by a plain one unnoticed).
    ErrNotKeyed = 3901,
    // Outside files of the import: damaged or not of the kind chosen; an Excel workbook of another version.
    ErrExternalFormat = 3274,
    ErrWorkbookVersion = 3275,
    // Outside files whose reading was stopped: the time limit passed, or the memory limit was reached.
    ErrReadTimeLimit = 3910,
    ErrReadMemoryLimit = 3911,
    // A new row would need a number above the highest an auto-increment field holds (another program gave a
    // row that number): nothing is written.
    ErrIdLimit = 3920,
};

} // namespace dao
