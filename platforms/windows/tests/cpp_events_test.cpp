// Events: the receiver member, attach method and body of an event method, receiver functions, hooks
// of members and of the class itself, the attach and detach statements, and the chain of
// _OnAfterEventAttached calls, and the DLL side of component-interface methods and events.
#include <gtest/gtest.h>

#include "base/text_property_table.h"
#include "model/prg_doc_data.h"
#include "platforms/windows/cppgen/win_build_flags.h"
#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

// Generates a class CTest that receives events of a second class, Item, and compares the C++
// written for both sides. The first tests read whole generated files. The later ones change the
// compiled elements by hand and generate a single method or class again through a separate
// context, reading its sections directly. The last two also pass in an interface class, which
// collects copies of the exported members while the forwarders they call are entered in a list;
// the position in that list ties a copy to its forwarder.
class CppEvents : public WinGenerationFixture {
protected:
    // Item with two events; CTest with an item member hooked as the attribute says and a receiver.
    bool GenerateEvents(const std::u16string& memberAttributes, const std::u16string& body = u"") {
        // Both arguments are spliced into source text as they are: memberAttributes lands inside
        // the angle brackets of item and so has to start with a space, and body lands between the
        // braces of M, so its lines need their own indentation and line ends.
        return GenerateClassCase(
            u"    变量 item <公开 类型 = Item" + memberAttributes + u">\r\n"
            u"    方法 Item_Ping <接收事件 类型 = 整数 @强制输出 = 真>\r\n    参数 source <类型 = Item>\r\n    参数 tag <类型 = 整数>\r\n"
            u"    参数 x <类型 = 整数>\r\n    {\r\n        返回 (x)\r\n    }\r\n"
            u"    方法 GetItem <公开 类型 = Item @强制输出 = 真>\r\n    {\r\n        返回 (item)\r\n    }\r\n"
            u"    方法 M <公开 @强制输出 = 真>\r\n    参数 other <类型 = Item>\r\n    {\r\n" + body + u"    }\r\n",
            u"\r\n类 Item <公开 @输出名 = \"Item\" @强制输出 = 真>\r\n{\r\n"
            u"    方法 Ping <公开 定义事件 类型 = 整数 @强制输出 = 真>\r\n    参数 x <类型 = 整数>\r\n"
            u"    方法 Pong <公开 定义事件 类型 = 整数 @强制输出 = 真>\r\n}\r\n");
    }
};

TEST_F(CppEvents, EventMethodsReceiversAndHooks) {
    ASSERT_TRUE(GenerateEvents(u"", u"        挂接事件 (other, 7)\r\n        取消事件挂接 (other)\r\n")) << Messages();
    const std::string item = Lines("qcls_Item.h");
    // Names starting with rw_ are made up during generation, so the expected texts stop at that
    // prefix instead of fixing the rest.
    for (const char* line : {"    void ra_Item_Ping (VOID_FUNC fnReceiver, CQuarrEventObjectPointer* pEventReceiver, INT nTagNumber);\n",
                             "    CQuarrEventReceiver rw_"})
        EXPECT_NE(item.find(line), std::string::npos) << line << item;
    // The fragments are cut around the generated names. Three attach forms are told apart by their
    // last arguments: the automatic hook of item passes tag 0, the statement in M passes its own
    // tag 7, and the detach passes NULL, NULL, 0 to the same attach method, so no separate detach
    // function is expected.
    ExpectInOrder("qpkg_main.cpp",
                  {"void CTest::_QuarrObjectInitMembers ()\n{\n    rw_", " = new CQuarrEventObjectPointer (this);\n",
                   "    rg_item.ra_Item_Ping ((VOID_FUNC)re_CTest_Item_Ping, rw_", ", 0);\n",
                   "void CTest::rg_M (Item& rg_other)\n{\n    rg_other.ra_Item_Ping ((VOID_FUNC)re_CTest_Item_Ping, rw_", ", 7);\n",
                   "    rg_other.ra_Item_Ping (NULL, NULL, 0);\n}\n",
                   "void Item::ra_Item_Ping (VOID_FUNC fnReceiver, CQuarrEventObjectPointer* pEventReceiver, INT nTagNumber)\n{\n"
                   "    rw_", ".SetReceiver (fnReceiver, pEventReceiver, nTagNumber);\n}\n",
                   "INT nTagNumber, INT rg_x1))fnReceiver) (pEventReceiver->GetQuarrObject (), this, nTagNumber, rg_x1);\n",
                   "    return nEventResult;\n}\n",
                   "INT nTagNumber))fnReceiver) (pEventReceiver->GetQuarrObject (), this, nTagNumber);\n"},
                  "events");
    // The static function has the fixed leading parameters an event call passes, and turns them
    // back into typed ones: the receiver is cast to CTest for the call, and the source becomes the
    // Item reference that the user's method declared.
    EXPECT_NE(Lines("qcls_CTest.h")
                  .find("    static INT re_CTest_Item_Ping (CQuarrObject* pobjEventReceiver, CQuarrObject* pobjEventSource, "
                        "INT nTagNumber, INT rg_x)\n    {\n        return ((CTest*)pobjEventReceiver)->rg_Item_Ping "
                        "((Item&)*pobjEventSource, nTagNumber, rg_x);\n    }\n"),
              std::string::npos)
        << Lines("qcls_CTest.h");
}

TEST_F(CppEvents, AutoHookAttribute) {
    // Leaving the attribute out must act like setting it to true; only an explicit false keeps the
    // member from being hooked.
    const struct {
        const char16_t* attribute;
        bool hooked;
    } cases[] = {{u"", true}, {u" @自动挂接事件 = 真", true}, {u" @自动挂接事件 = 假", false}};
    for (const auto& c : cases) {
        // M has an empty body here, so an attach call on rg_item can come only from the automatic
        // hook.
        ASSERT_TRUE(GenerateEvents(c.attribute)) << Messages();
        EXPECT_EQ(Lines("qpkg_main.cpp").find("rg_item.ra_Item_Ping") != std::string::npos, c.hooked) << Utf8(c.attribute);
    }
}

TEST_F(CppEvents, SourcesAndMessages) {
    ASSERT_TRUE(GenerateEvents(u"", u"        GetItem ().Ping (1)\r\n")) << Messages();
    CPrgElement* cls = FindClass(u"CTest");
    CPrgElement* m = FindChild(cls, 1, u"rg_M");
    ASSERT_NE(m, nullptr);
    // The call statement, a member access of the returned item, becomes an attach of that item.
    CPrgElement* statement = m->GetChildGroupIfAny(1)->GetAt(0);
    CPrgElementCompilingData* data = statement->GetCompilingData();
    // The operands of the call must be in place before the statement is turned into an attach,
    // since the two edits below rely on the shape the compile gave it.
    ASSERT_EQ(statement->GetChildGroupCount(0), 2);
    // Together these three edits change an ordinary call into an attach: the node id is replaced,
    // the embedded-call flag is cleared, and the method type is set to -1 so that the statement no
    // longer counts as a call of a known method type.
    data->nodeId = 59;
    data->flags &= ~PECD_EMBEDDED_CALL;
    statement->SetMethodType(-1);
    CPrgElement* getItem = FindChild(cls, 1, u"rg_GetItem");
    ASSERT_NE(getItem, nullptr);
    {
        // First pass: GetItem is not yet marked as returning a reference, so attaching to its
        // result must be reported with message 314 naming that method. The caller is reset
        // beforehand so that the message comes from this run.
        HandContext hand(*this, cls);
        caller.Reset();
        hand.context.GenerateMethod(m);
        EXPECT_NE(Messages().find(WinMessage(314, u"GetItem")), std::string::npos) << Messages();
    }
    // Setting this single flag is the only difference between the two passes, so it alone must
    // make the same statement acceptable.
    getItem->GetCompilingData()->MakeDeclaration().workingWords[0] |= kWinFlagReturnsReference;
    {
        HandContext hand(*this, cls);
        hand.context.GenerateMethod(m);
        const std::string body = Utf8Lines(hand.context.DefSection(11));
        const std::size_t at = body.find("    Item& rw_");
        ASSERT_NE(at, std::string::npos) << body;
        // The prefix "    Item& " is 10 characters long, so the name starts at offset 10 and runs
        // to the next space. Using the extracted name below proves that the attach goes through
        // the very reference that was bound to the call's result.
        const std::string temp = body.substr(at + 10, body.find(' ', at + 10) - at - 10);
        EXPECT_NE(body.find("    Item& " + temp + " = rg_GetItem ();\n    " + temp + ".ra_Item_Ping ((VOID_FUNC)re_CTest_Item_Ping"),
                  std::string::npos)
            << body;
    }
}

// The base chain's _OnAfterEventAttached marks and a component DLL's forwarding entry, set by hand as the
// class scan and an earlier component build leave them.
TEST_F(CppEvents, AttachMethodChainAndForwarding) {
    ASSERT_TRUE(GenerateEvents(u"")) << Messages();
    CPrgElement* item = FindClass(u"Item");
    CPrgElement* root = FindClass(u"CQuarrObject");
    CPrgElement* ping = FindChild(item, 1, u"rg_Ping");
    ASSERT_TRUE(item && root && ping);
    // Each case sets which classes carry the hook mark and what the forwarding entry holds. With
    // only Item marked the call is unqualified; with both marked each call names its class, and
    // the base class comes first. A bare "12" is refused with message 268 and adds no call, while
    // "loader (3)" is used as the function expression to call.
    const struct {
        bool rootHook, itemHook;
        const char16_t* forward;
        std::vector<std::string> lines;  // after the SetReceiver line, up to the closing brace
        int message;
    } cases[] = {
        {false, true, nullptr, {"    _OnAfterEventAttached (fnReceiver != NULL);\n}\n"}, 0},
        {true, true, nullptr,
         {"    CQuarrObject::_OnAfterEventAttached (fnReceiver != NULL);\n    Item::_OnAfterEventAttached (fnReceiver != NULL);\n}\n"},
         0},
        {false, false, u"12", {"nTagNumber);\n}\n"}, 268},
        {false, false, u"loader (3)",
         {"    ((void (CALLBACK *) (CQuarrObject*, VOID_FUNC, CQuarrEventObjectPointer*, INT))loader (3)) (GetQuarrComObject (), "
          "(VOID_FUNC)rg_Ping_event_forward, rw_"}, 0},
    };
    for (const auto& c : cases) {
        // The whole word is overwritten, so marks left by the class scan or by the previous case
        // cannot leak into this one.
        root->GetCompilingData()->MakeDeclaration().workingWords[0] =
            c.rootHook ? WinHookMark(kHookAfterEventAttached) : 0;
        item->GetCompilingData()->MakeDeclaration().workingWords[0] =
            c.itemHook ? WinHookMark(kHookAfterEventAttached) : 0;
        // Removed first because cases without a forwarding entry must not see the value an earlier
        // case stored.
        ping->GetCompilingData()->MakeExtension().extProperties.Remove(u"com_dll_event_forward");
        if (c.forward)
            ping->GetCompilingData()->MakeExtension().extProperties.GetStore()->Set(u"com_dll_event_forward",
                                                                                    c.forward);
        // A new context per case starts with empty sections, so the text read below holds only
        // this generation of Ping.
        HandContext hand(*this, item);
        caller.Reset();
        hand.context.GenerateMethod(ping);
        const std::string text = Utf8Lines(hand.context.DefSection(11));
        // The expected lines are searched from here on, which ties them to the code after the
        // receiver is stored. For the refused "12" the match is the end of this very line followed
        // by the closing brace, which shows that nothing was added.
        const std::size_t set = text.find(".SetReceiver (fnReceiver, pEventReceiver, nTagNumber);\n");
        ASSERT_NE(set, std::string::npos) << text;
        for (const std::string& line : c.lines) EXPECT_NE(text.find(line, set), std::string::npos) << line << text;
        // Compares presence with expectation in both directions, so a stray 268 in one of the
        // other cases fails too.
        EXPECT_EQ(Messages().find(WinMessage(268)) != std::string::npos, c.message == 268) << Messages();
    }
}

// Component-interface methods of a hand-made interface class: a static one forwards without an object
// and names the method directly; a text result travels through CopyFrom into the copy's result variable.
TEST_F(CppEvents, InterfaceMethodForwarders) {
    SetOption(u"project.result_type", u"3");
    ASSERT_TRUE(GenerateClassCase(u"    方法 Twice <公开 静态 类型 = 整数 @强制输出 = 真>\r\n    参数 n <类型 = 整数>\r\n"
                                  u"    {\r\n        返回 (n * 2)\r\n    }\r\n"
                                  u"    方法 Name <公开 类型 = 文本型 @强制输出 = 真>\r\n    参数 t <类型 = 文本型>\r\n"
                                  u"    {\r\n        返回 (t)\r\n    }\r\n",
                                  AddExportedPart()))
        << Messages();
    CPrgElement* cls = FindClass(u"CTest");
    CPrgElement* twice = FindChild(cls, 1, u"rg_Twice");
    CPrgElement* name = FindChild(cls, 1, u"rg_Name");
    ASSERT_TRUE(twice && name);
    // The export flag is set by hand on the compiled methods; it is what makes the generation
    // below write forwarders for them.
    for (CPrgElement* method : {twice, name}) method->GetCompilingData()->flags2 |= PECD2_COMPONENT_EXPORT;

    // The interface class lives in this document's tree. The copies checked further down are its
    // children, so the document may be released only after the last of them has been read.
    CPrgDocData* interfaceDocument = new CPrgDocData(kPrgDocKindText);
    interfaceDocument->Clear();
    CPrgElement* interfaceClass = interfaceDocument->GetTopGroup().InsertNewElement(kPrgKindClass, 0);
    // Cleared so that the two methods generated below become entries 0 and 1, the numbers their
    // copies must pass to the loader.
    compiler.GetGenerationLists().comDllFunctions.clear();
    CGenCodeWriter globalSource, globalHeader, staticData;
    // The last argument gives the context the class that receives the copies; the writers are
    // needed to build the context but are not examined here.
    CClassGenContext context(compiler.GetDocuments()->GetAt(0), compiler, cls, u"/", u"myapp", globalSource, globalHeader,
                             staticData, interfaceClass);
    // The order of these two calls fixes the list positions: Twice takes 0 and Name takes 1.
    context.GenerateMethod(twice);
    context.GenerateMethod(name);

    const std::string loader = Utf8(compiler.GetSettings().comDllLoaderName.GetText());
    const std::string declarations = Utf8Lines(context.DeclSection(1));
    const std::string definitions = Utf8Lines(context.DefSection(11));
    const std::vector<std::u16string>& functions = compiler.GetGenerationLists().comDllFunctions;
    ASSERT_EQ(functions.size(), 2u);
    // An entry reads program::class::function, so the text after the last colon is the generated
    // forwarder name, which is then looked up in the declarations and definitions.
    const std::string twiceForwarder = Utf8(functions[0].substr(functions[0].rfind(u':') + 1));
    const std::string nameForwarder = Utf8(functions[1].substr(functions[1].rfind(u':') + 1));
    EXPECT_EQ(Utf8(functions[0]), "myapp::CTest::" + twiceForwarder);
    EXPECT_NE(declarations.find("static INT CALLBACK " + twiceForwarder + " (INT rg_n);\n"), std::string::npos) << declarations;
    // Being static, Twice needs no object: its forwarder takes just the parameter and returns the
    // plain integer directly.
    EXPECT_NE(definitions.find("INT CALLBACK CTest::" + twiceForwarder + " (INT rg_n)\n{\n    return rg_Twice (rg_n);\n}\n"),
              std::string::npos)
        << definitions;
    // Name is an instance method with a text result, so its forwarder returns void, takes the
    // object first and gets an extra pointer for the result at the end.
    const std::size_t object = definitions.find("void CALLBACK CTest::" + nameForwarder + " (CTest* ");
    ASSERT_NE(object, std::string::npos) << definitions;
    const std::string nameHead = definitions.substr(object, definitions.find('\n', object) - object);
    // "CTest* " is 7 characters long, so the object name starts 7 past its position and ends at
    // the first comma. The result name is taken the same way, from the last "* " up to the last
    // closing parenthesis.
    const std::string objectName = nameHead.substr(nameHead.find("CTest* ") + 7, nameHead.find(',') - nameHead.find("CTest* ") - 7);
    const std::string result = nameHead.substr(nameHead.rfind("* ") + 2, nameHead.rfind(')') - nameHead.rfind("* ") - 2);
    // Rebuilding the complete head from the extracted names means a missing, extra or reordered
    // parameter fails, even though two of the names are generated.
    EXPECT_EQ(nameHead, "void CALLBACK CTest::" + nameForwarder + " (CTest* " + objectName + ", CQuarrString* rg_t, CQuarrString* " +
                            result + ")");
    // Text travels by pointer both ways: the parameter is dereferenced for the call, and the
    // returned text is copied into the string the caller supplied.
    EXPECT_NE(definitions.find("{\n    " + result + "->CopyFrom (" + objectName + "->rg_Name (*rg_t));\n}\n"), std::string::npos)
        << definitions;

    // The copies in the interface class, with the bodies that call the DLL's list entries.
    const CPrgElementGroup* copies = interfaceClass->GetChildGroupIfAny(1);
    ASSERT_TRUE(copies && copies->GetCount() == 2);
    // Renders each body statement back to source text. The buffer size is in bytes, so it is
    // halved to count 16-bit characters; a method without a body group gives an empty list.
    const auto bodyOf = [](const CPrgElement* method) {
        std::vector<std::string> lines;
        const CPrgElementGroup* body = method->GetChildGroupIfAny(1);
        for (std::int64_t i = 0; body && i < body->GetCount(); ++i) {
            CMMem rendered;
            body->GetAt(i)->RenderStatementText(rendered, 0, nullptr, nullptr);
            lines.push_back(Utf8(std::u16string(reinterpret_cast<const char16_t*>(rendered.GetData()),
                                                static_cast<std::size_t>(rendered.GetSize()) / 2)));
        }
        return lines;
    };
    // The copy calls list entry 0 through the loader, casting the result to the method's own
    // signature without an object, as the static forwarder expects.
    EXPECT_EQ(bodyOf(copies->GetAt(0)),
              std::vector<std::string>{"@ return ((@dt<整数> (CALLBACK *) (@dt<整数>))" + loader + " (0)) (@<n>);"});
    // Entry 1 returns void, so the copy declares a local result, passes the object, the
    // parameter's address and the result's address in the forwarder's order, and then returns the
    // local.
    EXPECT_EQ(bodyOf(copies->GetAt(1)),
              (std::vector<std::string>{"@ @dt<文本型> _var_quarr_com_result;",
                                        "@ ((void (CALLBACK *) (CQuarrObject*, @dt<文本型>*, @dt<文本型>*))" + loader +
                                            " (1)) (GetQuarrComObject (), &@<t>, &_var_quarr_com_result);",
                                        "@ return _var_quarr_com_result;"}));
    EXPECT_TRUE(copies->GetAt(1)->HasAttribute(MakeHashedText(u"@禁止流程检查")));
    interfaceDocument->Release();
}

// The DLL side of a component-interface event: the static attach forwarder registered in the DLL's
// list, the event's copy in the interface class naming that entry, and the using program's
// "_event_forward" function, which wraps an interface-class parameter around the DLL's object.
TEST_F(CppEvents, InterfaceEventForwarder) {
    SetOption(u"project.result_type", u"3");
    ASSERT_TRUE(GenerateInMyApp(AddExportedPart() + u"\r\n类 Item <公开 @输出名 = \"Item\" @强制输出 = 真>\r\n{\r\n"
                                u"    方法 Ping <公开 定义事件 类型 = 整数 @强制输出 = 真>\r\n    参数 x <类型 = 整数>\r\n"
                                u"    参数 peer <类型 = Item>\r\n"
                                u"    方法 Pong <公开 定义事件 类型 = 整数 @强制输出 = 真>\r\n}\r\n"))
        << Messages();
    CPrgElement* item = FindClass(u"Item");
    CPrgElement* ping = FindChild(item, 1, u"rg_Ping");
    CPrgElement* pong = FindChild(item, 1, u"rg_Pong");
    ASSERT_TRUE(item && ping && pong);
    // The class needs the flag as well as its two events, since this test generates the whole
    // class and not single methods.
    for (CPrgElement* element : {item, ping, pong}) element->GetCompilingData()->flags2 |= PECD2_COMPONENT_EXPORT;

    CPrgDocData* interfaceDocument = new CPrgDocData(kPrgDocKindText);
    interfaceDocument->Clear();
    CPrgElement* interfaceClass = interfaceDocument->GetTopGroup().InsertNewElement(kPrgKindClass, 0);
    // Emptied so that the list positions found below start at zero and belong to this generation
    // of Item.
    compiler.GetGenerationLists().comDllFunctions.clear();
    CGenCodeWriter globalSource, globalHeader, staticData, source;
    const std::u16string folder = Shown(SourceFolder());
    CClassGenContext context(compiler.GetDocuments()->GetAt(0), compiler, item, folder.c_str(), u"myapp", globalSource,
                             globalHeader, staticData, interfaceClass);
    // Generating the whole class also writes its header, where the attach forwarders are expected
    // as inline static functions.
    context.GenerateClass(source);

    // The DLL's forwarders, registered after the class's creator, comparison and copy entries.
    const std::vector<std::u16string>& functions = compiler.GetGenerationLists().comDllFunctions;
    std::vector<std::string> forwarders;
    // The prefix "myapp::Item::" is 13 characters long, so substr(13) leaves the bare function
    // name. Positions in forwarders equal positions in the list only while every entry carries
    // this prefix, and the index check further down depends on that.
    for (const std::u16string& function : functions)
        if (function.rfind(u"myapp::Item::", 0) == 0) forwarders.push_back(Utf8(function.substr(13)));
    const std::string header = Lines("qcls_Item.h");
    std::vector<std::size_t> eventEntries;
    // The attach forwarders are recognised by their signature in the header, which leaves out the
    // class's other entries. Their positions are kept because the copies refer to them by number.
    for (std::size_t i = 0; i < forwarders.size(); ++i)
        if (header.find("    static void CALLBACK " + forwarders[i] + " (Item* pThis, VOID_FUNC fnReceiver, "
                        "CQuarrEventObjectPointer* pEventReceiver, INT nTagNumber) { pThis->ra_Item_") != std::string::npos)
            eventEntries.push_back(i);
    ASSERT_EQ(eventEntries.size(), 2u) << header;
    // The first matching entry must belong to Ping, the event declared first; the later comparison
    // pairs copies and entries in this order.
    EXPECT_NE(header.find(forwarders[eventEntries[0]] + " (Item* pThis, VOID_FUNC fnReceiver, CQuarrEventObjectPointer* "
                          "pEventReceiver, INT nTagNumber) { pThis->ra_Item_Ping (fnReceiver, pEventReceiver, nTagNumber); }"),
              std::string::npos)
        << header;

    // The copies name their list entries through the loader.
    const std::string loader = Utf8(compiler.GetSettings().comDllLoaderName.GetText());
    const CPrgElementGroup* members = interfaceClass->GetChildGroupIfAny(1);
    ASSERT_TRUE(members);
    std::vector<const CPrgElement*> copies;
    std::string lines;
    // Splits the members into event copies and raw text lines. The lines are joined with line
    // breaks so that functions spanning several members can be searched as one text.
    for (std::int64_t i = 0; i < members->GetCount(); ++i) {
        const CPrgElement* member = members->GetAt(i);
        if (member->GetKind() == kPrgKindMethod) copies.push_back(member);
        if (member->GetKind() == kPrgKindTextLine) lines += Utf8(member->GetLineText()) + "\n";
    }
    ASSERT_EQ(copies.size(), 2u);
    // Each copy carries its entry in the extended property table as an expression of the form
    // "loader (n)". It is the same form that the forwarding case of AttachMethodChainAndForwarding
    // sets by hand and that the attach method then calls.
    for (std::size_t e = 0; e < 2; ++e) {
        CWString table;
        copies[e]->GetAttributeValueTextByName(u"@扩展属性表", table);
        CNotSortedTextPropertyTable properties;
        ASSERT_TRUE(properties.LoadFromText(table.GetText())) << Utf8(table.GetText());
        EXPECT_EQ(Utf8(properties.GetValue(u"com_dll_event_forward", u"")), loader + " (" + std::to_string(eventEntries[e]) + ")");
        EXPECT_EQ(copies[e]->GetMethodType(), kPrgMethodEventDefinition);
    }
    // Ping keeps both of its parameters, x and peer, in the copy; a missing parameter group counts
    // as zero instead of being dereferenced.
    EXPECT_EQ(copies[0]->GetChildGroupIfAny(0) ? copies[0]->GetChildGroupIfAny(0)->GetCount() : 0, 2);

    // The receivers of the using program: the parameterless event passes the three leading arguments;
    // the interface-class parameter is wrapped for the call and let go afterwards.
    const std::string base = "CQuarrObject* pobjEventReceiver, CQuarrObject* pobjEventSource, INT nTagNumber";
    // The wrapper variable has a generated name. "    @dt<Item> " is 14 characters long, so the
    // name starts there and runs to the next space.
    const std::size_t wrapperAt = lines.find("    @dt<Item> rw_");
    ASSERT_NE(wrapperAt, std::string::npos) << lines;
    const std::string wrapper = lines.substr(wrapperAt + 14, lines.find(' ', wrapperAt + 14) - wrapperAt - 14);
    std::size_t at = 0;
    // The declarations sit in the include block and the definitions follow it. For Ping the result
    // has to be held in a constant, because the wrapper must let go of the DLL's object after the
    // event method has run but before the function returns. Pong has nothing to release and
    // returns the call directly.
    for (const std::string& expected :
         {std::string("@begin\n<include>\n"), "static INT @<Ping>_event_forward (" + base + ", INT rg_x, CQuarrObject& rg_peer);\n",
          "static INT @<Pong>_event_forward (" + base + ");\n", std::string("</include>\n"),
          "INT @sn<current_class>::@<Ping>_event_forward (" + base + ", INT rg_x, CQuarrObject& rg_peer)\n{\n"
          "    @dt<Item> " + wrapper + " (&rg_peer);\n"
          "    const INT _var_quarr_com_result = ((@sn<current_class>*)pobjEventReceiver)->@<Ping> (rg_x, " + wrapper + ");\n"
          "    " + wrapper + ".DiscardQuarrComObject ();\n    return _var_quarr_com_result;\n}\n",
          "INT @sn<current_class>::@<Pong>_event_forward (" + base + ")\n{\n"
          "    return ((@sn<current_class>*)pobjEventReceiver)->@<Pong> ();\n}\n",
          std::string("@end\n")}) {
        const std::size_t found = lines.find(expected, at);
        EXPECT_NE(found, std::string::npos) << expected << "\n" << lines;
        // The position moves only past a fragment that was found, so one missing piece does not
        // make the following ones fail as well.
        if (found != std::string::npos) at = found + expected.size();
    }
    interfaceDocument->Release();
}

}  // namespace
