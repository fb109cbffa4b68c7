#pragma once
// The link with the anchor-design program TALVEN in one place: the file and
// channel names, the messages, the encoding and the time limits.
//
// What reaches TALVEN itself: the transfer file (the one it reads), and the
// start of the registered program (which reaches TALVEN only where that path
// is executable here, e.g. a wrapper running it under a Windows
// compatibility layer).  The ready notice and the material exchange go over
// local sockets in a protocol of ours (below), which the Windows program
// does not speak: they reach a peer that does (a bridge, the tests' fake).
//
// Local sockets: each channel is a socket file of the name below in the
// user's runtime folder (XDG_RUNTIME_DIR, only the user may enter it).  A
// peer of another user is refused (the connection's credentials are
// checked).  Messages are lines of UTF-8 ended by "\n"; data in a message
// are percent-encoded (RFC 3986), so that a line never holds a line break.
//
//   "TALVEN"         one running TALVEN.  We send "COUNT"; it may answer the
//                    number of instances running ("2"); no answer means one.
//   "ZOREK5_XML"     the ready notice: we send the full path of the transfer
//                    file (percent-encoded) and close.
//   "TalvenServer"   the material exchange, in this order:
//                    → "CONNECT TalvenTopic #<n>"   (n names our end)
//                    → "EXECUTE SET_TENDON"
//                    → "POKE SET_TENDON <material>"
//                    → "ADVISE SET_TENDON <material>"
//                    ← "DATA SET_TENDON <answer>"   (any time after ADVISE)
//                    → "RAISE"                      (the user clicked again)
//                    → "UNADVISE SET_TENDON", "TERMINATE", then we close.
//                    The peer closing the connection ends the wait for the
//                    answer; a line longer than kMaxLineBytes ends it too.

namespace talven {

// The transfer file and the system file, written into the registered
// program's folder and the settings folder.
inline constexpr const char* kTransferFile = "tmpZK5.xml";
inline constexpr const char* kSystemFile = "ancsystem.xml";
// Declared in the files; the bytes are code page 932 (a superset of
// Shift_JIS that also holds "－" and "～").
inline constexpr const char* kXmlEncoding = "Shift_JIS";
inline constexpr const char* kIconvEncoding = "CP932";

// Start arguments.
inline constexpr const char* kArgTransfer = "/ZOREK5";
inline constexpr const char* kArgExchange = "/DDE";  // followed by "#<n>"

// Channels (socket file names).
inline constexpr const char* kInstanceServer = "TALVEN";
inline constexpr const char* kNoticeServer = "ZOREK5_XML";

// The names of the material exchange.
inline constexpr const char* kDdeApp = "TalvenServerApp";
inline constexpr const char* kDdeClass = "TalvenServerClass";
inline constexpr const char* kDdeService = "TalvenServer";
inline constexpr const char* kDdeTopic = "TalvenTopic";
inline constexpr const char* kDdeRequest = "TalvenRequest";
inline constexpr const char* kItemTendon = "SET_TENDON";
inline constexpr const char* kItemEnd = "APPLI_END";

// Limits.
inline constexpr int kMaxTypes = 100;             // types in one transfer
inline constexpr int kConnectLimitMs = 25000;     // connecting to the exchange
inline constexpr int kCountReplyMs = 1000;        // the instance count's answer
inline constexpr int kNoticeWriteMs = 2000;       // handing over the ready notice
inline constexpr int kSliceMs = 20;               // a wait's step between two event-loop turns
inline constexpr int kMaxLineBytes = 16384;       // one line of a peer (an answer percent-encoded fits)
inline constexpr int kMaxAnswerBytes = 999;       // the answer's fields (code page 932 bytes)
inline constexpr int kAnswerFields = 9;           // four texts, five numbers

// Messages.
inline constexpr const char* kMsgTwoRunning =
    "TALVENプログラムを1つだけ起動してください。\n2つ以上は起動しないでください。";
inline constexpr const char* kMsgTooManyTypes =
    "アンカータイプ数を100種類より多い場合は起動できません。\n100種類以下になるように設定してください。";
inline constexpr const char* kMsgStartFailed = "TALVENを起動できませんでした。\nリンク先が正しいか確認をしてください。";
inline constexpr const char* kMsgOpenScreen =
    "TALVENトップ画面の[数量計算(アンカー工)]ボタンをクリックし、\n[数量計算の条件]画面を開いてください。";
inline constexpr const char* kMsgNoLink =
    "アンカー工設計計算システム「TALVEN」（別売り）をお持ちの方は、\nここからアンカー材料を代入することができます。\n"
    "（ただし、TALVEN Ver11.03以降の対応となります。）\n\nアンカー管理図画面を一旦閉じてから、メニュー「設定」の中の\n"
    "「TALVENプログラムのリンク設定」を行ってください。";
inline constexpr const char* kMsgNoProgram = "指定されたパスにTALVENがありません。\nリンク設定をしなおしてください。";
inline constexpr const char* kMsgTimedOut = "Timed Out Error.";
// Ours: the transfer file could not be written (the reason follows).
inline constexpr const char* kMsgWriteFailed = "TALVENへの転送ファイルを書き込めませんでした。";
// Ours: the runtime folder is not the user's own.
inline constexpr const char* kMsgUnsafeFolder =
    "TALVENとの通信フォルダが安全ではありません(他のユーザーが書き込めます)。\n通信を中止しました。";
// Ours: the progress texts while TALVEN starts and while its answer is
// awaited (their button cancels the exchange).
inline constexpr const char* kMsgStarting = "TALVENの起動を待っています。";
inline constexpr const char* kMsgWaiting = "TALVENでアンカー材料を選択してください。";

}  // namespace talven
