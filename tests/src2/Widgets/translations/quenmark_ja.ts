<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>LanguageManager</name>
    <message>
        <source>English-US</source>
        <extracomment>This is the name of the current language in the current translation. - i.e. spanish translation would be Espanol.</extracomment>
        <translation>日本語</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
</context>
</TS>
