<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CommandLine</name>
    <message>
        <source>使い方: Hexatint91 [オプション]</source>
        <translation>Usage: Hexatint91 [OPTION]</translation>
    </message>
    <message>
        <source>91 色の Web セーフカラーから選んで、その #rrggbb のコードをクリップボードにコピーします。</source>
        <translation>Pick one of the 91 web-safe colours and copy its #rrggbb code to the clipboard.</translation>
    </message>
    <message>
        <source>セッションごとにウィンドウは一つです。二度目の起動は、動いているウィンドウを前面に出します。</source>
        <translation>One window per session: a second start brings the running window to the front.</translation>
    </message>
    <message>
        <source>  --pick         画面から色を取得します (動いているウィンドウがあれば、そのウィンドウで)</source>
        <translation>  --pick         pick a colour from the screen (in the running window, if there is one)</translation>
    </message>
    <message>
        <source>  -h, --help     この説明を表示して終了します</source>
        <translation>  -h, --help     show this help and exit</translation>
    </message>
    <message>
        <source>  -V, --version  バージョンを表示して終了します</source>
        <translation>  -V, --version  show the version and exit</translation>
    </message>
    <message>
        <source>終了ステータス: 0 は正常終了、1 はディスプレイを開けなかったとき、2 はコマンドラインの誤りです。</source>
        <translation>Exit status: 0 if all went well, 1 if no display could be opened, 2 for a command-line error.</translation>
    </message>
    <message>
        <source>%1 は不明なオプションです (詳しくは &apos;Hexatint91 --help&apos;)</source>
        <translation>unknown option %1 (see &apos;Hexatint91 --help&apos;)</translation>
    </message>
    <message>
        <source>余分な引数 %1 があります (詳しくは &apos;Hexatint91 --help&apos;)</source>
        <translation>unexpected argument %1 (see &apos;Hexatint91 --help&apos;)</translation>
    </message>
</context>
<context>
    <name>Contrast</name>
    <message>
        <source>AA 大きな文字</source>
        <translation>AA large</translation>
    </message>
    <message>
        <source>白 %1:1 %2 · 黒 %3:1 %4</source>
        <translation>white %1:1 %2 · black %3:1 %4</translation>
    </message>
</context>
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
        <source>コントラストを表示(&amp;T)</source>
        <translation>Show con&amp;trast</translation>
    </message>
    <message>
        <source>画面から色を取得(&amp;P)</source>
        <translation>&amp;Pick from screen</translation>
    </message>
</context>
</TS>
