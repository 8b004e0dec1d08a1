<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>LanguageManager</name>
    <message>
        <source>English-US</source>
        <extracomment>This is the name of the current language in the current translation. - i.e. spanish translation would be Espanol.</extracomment>
        <translation>English-US</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
</context>
</TS>
