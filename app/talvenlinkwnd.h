#pragma once
// Command 32948 "TALVENプログラムのリンク設定": the link dialog, modally.
void RunTalvenLinkDialog();
