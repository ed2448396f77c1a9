#pragma once
// Status codes of the record store. The text a user sees for a code is message N of the
// message table ("Btree: ..."); the class tells callers how serious it is.
#include <cstdint>

namespace ligora::store::code {

constexpr int32_t PathNotFound = 9900;     // class 2
constexpr int32_t TooManyFiles = 9901;
constexpr int32_t FileNotFound = 9903;     // class 1
constexpr int32_t InvalidHandle = 9904;
constexpr int32_t InvalidAccess = 9908;
constexpr int32_t TooFewBuffers = 10000;
constexpr int32_t AddRecRepaired = 10001;  // class 3: failed, rolled back
constexpr int32_t DeleteRecRepaired = 10002;
constexpr int32_t AddKeyRepaired = 10003;
constexpr int32_t DeleteKeyRepaired = 10004;
constexpr int32_t IndexOpenFailed = 10010;  // also: data file carries its OpenMark
constexpr int32_t BadRecordLength = 10020;
constexpr int32_t NoMemoryDescriptors = 10030;
constexpr int32_t TooManyIndexes = 10050;
constexpr int32_t BadKeyLength = 10055;
constexpr int32_t TooManyIndexesInFile = 10060;
constexpr int32_t ShortRead = 10070;
constexpr int32_t ShortWrite = 10075;  // also: file copy failed
constexpr int32_t CloseNotOpen = 10080;
constexpr int32_t NoMemoryCreate = 10090;
constexpr int32_t NoMemoryOpen = 10100;
constexpr int32_t BadPageSize = 10120;
constexpr int32_t KeyLengthRange = 10121;
constexpr int32_t TooManyItems = 10122;
constexpr int32_t KeyTooLong = 10125;
constexpr int32_t PutRecZero = 10130;
constexpr int32_t DeleteRecRange = 10135;
constexpr int32_t General = 10140;
constexpr int32_t CloseFailed = 10160;
constexpr int32_t BadIndexNumber = 10164;
constexpr int32_t ChainRange = 10170;
constexpr int32_t RepairFailed = 10180;
constexpr int32_t ExtendHandles = 10192;
constexpr int32_t FindKeyNotFound = 10200;
constexpr int32_t SearchKeyNotFound = 10210;
constexpr int32_t DeleteKeyNotFound = 10220;
constexpr int32_t KeyExists = 10230;
constexpr int32_t NextKeyEnd = 10250;
constexpr int32_t ReadOnlyRollback = 10430;
constexpr int32_t NotAFileBlock = 10445;
constexpr int32_t InitTwice = 10450;
constexpr int32_t InitTooFewBuffers = 10451;
constexpr int32_t NotInitialised = 10455;

// 0 no error, 1 not found, 2 locked or busy, 3 failed but repaired, 4 anything else.
int ErrorClass(int32_t code);

}  // namespace ligora::store::code
