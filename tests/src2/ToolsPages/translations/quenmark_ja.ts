<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>LanguageManager</name>
    <message>
        <source>English-US</source>
        <translation>日本語</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConsoleCulture_MainPage</name>
    <message>
        <source>Unit must be restarted for new language to appear correctly.</source>
        <translation>新しい言語を正しく表示するには再起動が必要です。</translation>
    </message>
    <message>
        <source>Units</source>
        <comment>Setting label</comment>
        <translation>単位</translation>
    </message>
</context>
</TS>
