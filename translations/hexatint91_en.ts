<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>ScreenPick</name>
    <message>
        <source>このディスプレイからは色を取得できません</source>
        <translation>Colours cannot be picked from this display</translation>
    </message>
    <message>
        <source>画面から色を取得するには、デスクトップポータル (xdg-desktop-portal とこのデスクトップ用のバックエンド) が必要です</source>
        <translation>Picking a colour from the screen needs the desktop portal: xdg-desktop-portal with a backend for this desktop</translation>
    </message>
    <message>
        <source>他のプログラムがマウスかキーボードを占有しているため、画面から色を取得できません</source>
        <translation>Cannot pick a colour from the screen: another program holds the pointer or the keyboard</translation>
    </message>
    <message>
        <source>画面から色を読み取れませんでした</source>
        <translation>Could not read the colour from the screen</translation>
    </message>
</context>
<context>
    <name>TClipboard</name>
    <message>
        <source>クリップボードを開くことができません</source>
        <translation>Cannot open the clipboard</translation>
    </message>
</context>
<context>
    <name>TIniFile</name>
    <message>
        <source>%1 に書き込めません</source>
        <translation>Cannot write to %1</translation>
    </message>
</context>
<context>
    <name>TMainForm1</name>
    <message>
        <source>コピー形式(&amp;C)</source>
        <translation>&amp;Copy as</translation>
    </message>
    <message>
        <source>常に手前に表示(&amp;S)</source>
        <translation>Alway&amp;s on top</translation>
    </message>
    <message>
        <source>インフォメーション(&amp;I)...</source>
        <translation>&amp;Information...</translation>
    </message>
    <message>
        <source>終了する(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>画面から色を取得(&amp;P)</source>
        <translation>&amp;Pick from screen</translation>
    </message>
</context>
</TS>
