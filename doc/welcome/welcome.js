// The welcome page. The IDE gives it its data by calling on_data and its theme by calling on_themes;
// the page asks for its data and sends its commands as JSON texts to the IDE's message handler.
"use strict";

function post_to_ide(message) {
    const handlers = window.webkit && window.webkit.messageHandlers;
    if (handlers && handlers.quarrdev) handlers.quarrdev.postMessage(JSON.stringify(message));
}

function send_command(command, argument) {
    post_to_ide([command, argument || ""]);
}

function on_themes(theme) {
    document.body.className = theme === "dark" ? "theme-dark" : "theme-light";
}

// A link of the page: its text, its tool tip and the command it sends.
function make_link(text, tip, command, argument) {
    const link = document.createElement("a");
    link.href = "#";
    link.className = "entry-link";
    link.textContent = text;
    link.title = tip;
    link.addEventListener("click", (event) => {
        event.preventDefault();
        send_command(command, argument);
    });
    return link;
}

function fill_panel(id, entries, make_entry) {
    const panel = document.getElementById(id);
    const list = panel.querySelector(".entries");
    list.replaceChildren();
    for (const entry of entries) list.appendChild(make_entry(entry));
    panel.classList.toggle("is-empty", entries.length === 0);
}

function make_recent_entry(entry) {
    const item = document.createElement("li");
    item.className = "entry";
    item.appendChild(make_link(entry.title, entry.file_name, "open_solution", entry.file_name));
    const path = document.createElement("span");
    path.className = "entry-path";
    path.textContent = entry.file_name;
    item.appendChild(path);
    const remove = make_link("×", "从列表中移除", "erase_histroy", entry.file_name);
    remove.className = "entry-remove";
    item.appendChild(remove);
    return item;
}

function make_sample_entry(entry) {
    const item = document.createElement("li");
    item.className = "entry";
    item.appendChild(make_link(entry.title, entry.identifier, "open_sample_solution", entry.identifier));
    return item;
}

function on_data(data) {
    on_themes(data.themes);
    const panels = data.local || {};
    fill_panel("panel-recently", (panels["panel-recently"] || {}).content || [], make_recent_entry);
    fill_panel("panel-samples", (panels["panel-samples"] || {}).content || [], make_sample_entry);
    document.body.dataset.loaded = "true";
}

document.addEventListener("DOMContentLoaded", () => {
    for (const action of document.querySelectorAll("a.action")) {
        action.addEventListener("click", (event) => {
            event.preventDefault();
            send_command(action.dataset.command, action.dataset.argument);
        });
    }
    document.getElementById("clear-history").addEventListener("click", (event) => {
        event.preventDefault();
        send_command("clear_history", "");
    });
    post_to_ide(1);
});
