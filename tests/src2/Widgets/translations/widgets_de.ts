<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>NumericKeypadWidget</name>
    <message>
        <source>.</source>
        <translation>,</translation>
    </message>
</context>
<context>
    <name>CalculatorWidget</name>
    <message>
        <source>.</source>
        <translation>,</translation>
    </message>
</context>
</TS>
